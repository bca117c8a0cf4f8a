#pragma once

#include "ui/params/HexFieldPage.h"

namespace tindrel {

// The video control pages of the fixed layouts: plain grids of hexadecimal boxes.
extern const HexFieldPageSpec kVideoControlInfoPage;
extern const HexFieldPageSpec kVideoControlParam1Page;
extern const HexFieldPageSpec kVideoControlParam2Page;
// The driver parameters record, at 0x400 in the fixed layout and behind the application
// parameters record of a compact block on serial flash.
extern const HexFieldPageSpec kDriverParametersPage;

class CSetVideoControlInfo : public HexFieldPage {
public:
    explicit CSetVideoControlInfo(DialogHost& host) : HexFieldPage(host, kVideoControlInfoPage) {}
};

class CSetParam : public HexFieldPage {
public:
    explicit CSetParam(DialogHost& host) : HexFieldPage(host, kVideoControlParam1Page) {}
};

class CSetParam_2 : public HexFieldPage {
public:
    explicit CSetParam_2(DialogHost& host) : HexFieldPage(host, kVideoControlParam2Page) {}
};

class CSetParam_3 : public HexFieldPage {
public:
    explicit CSetParam_3(DialogHost& host) : HexFieldPage(host, kDriverParametersPage) {}
};

} // namespace tindrel
