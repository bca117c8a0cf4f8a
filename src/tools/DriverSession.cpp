/*
 * Pairs the driver interface's initialize and uninitialize calls. open() first closes any earlier
 * session, and the destructor closes whatever is still open.
 */
#include "tools/DriverSession.h"

namespace tindrel {

DriverSession::DriverSession(TindrelLib& lib, MessageSink& sink, InitFailureText wording)
    : lib_(lib), sink_(sink), wording_(wording) {}

DriverSession::~DriverSession() {
    close();
}

bool DriverSession::open() {
    close();
    const int result = lib_.Initialize_DriverInterface();
    // Any result of 1 or more counts as open. The two known failure codes each get their own
    // message, and every other value gets the camera-init text in the chosen case.
    if (result >= 1) {
        open_ = true;
        return true;
    }
    if (result == open_result::NoDevice)
        sink_.message(connection_text::NoDevice);
    else if (result == open_result::UnknownBackend)
        sink_.message(connection_text::UnknownBackend);
    else
        sink_.message(wording_ == InitFailureText::Lower
                          ? connection_text::CameraInitFailedLower
                          : connection_text::CameraInitFailedCapitalised);
    return false;
}

void DriverSession::close() {
    // The open_ flag keeps close() idempotent, so uninitialize only follows a successful
    // initialize.
    if (open_) {
        lib_.UnInitialize_DriverInterface();
        open_ = false;
    }
}

} // namespace tindrel
