#pragma once

#include "common/MessageSink.h"
#include "device/DeviceConnection.h"
#include "device/TindrelLib.h"

namespace tindrel {

// The library opened for one action that never needs the ROM version (flash identification,
// block-protect status, flash and ROM dumps). Open failures show the connection messages; the
// destructor closes whatever is still open.
class DriverSession {
public:
    DriverSession(TindrelLib& lib, MessageSink& sink, InitFailureText wording);
    ~DriverSession();
    DriverSession(const DriverSession&) = delete;
    DriverSession& operator=(const DriverSession&) = delete;

    bool open();
    void close();

private:
    TindrelLib& lib_;
    MessageSink& sink_;
    InitFailureText wording_;
    bool open_ = false;
};

} // namespace tindrel
