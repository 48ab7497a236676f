#pragma once
// What tells one build of the drive console from another. Each program's
// main() picks one of these values and hands it to FrmMain; nothing else in
// the code knows which program it runs in.
#include "common/language.h"
#include "console/editions/windowtexts.h"
#include <QString>

namespace koriva {

enum class ReplyDisplay {
    Decode,             // decoded values and description lines
    DecodeWithLegend,   // as Decode, and the motion-state legend Label41 follows the motor
    Raw,                // dump lines only
};

struct Edition {
    QString program;          // deliverable name
    Language language = Language::Chinese;
    LinkKind link = LinkKind::Tcp;
    ReplyDisplay display = ReplyDisplay::Decode;
    QString caption;          // window caption at start, and the title of the program's boxes
    QString versionText;      // caption of Label31 beside the language box
    bool settingsHeadings = false;       // Frame5 carries Label15, Label14, Label65
    bool settingsShape = false;          // Frame5 carries the frame shape Shape10 and the line Line2
    bool saveParametersButton = true;    // Frame5 carries Command121
    bool speedUnitsLabel = true;         // Frame2 carries the unit label Label1
    bool sendLogDescriptions = true;     // the send log names each request's code
    bool closeEnabledAtStart = false;    // the TCP panel's Command33 starts enabled
    bool serverMode = false;             // the TCP panel's link type can be changed to listen
    bool blankCrcEmptiesBoxes = false;   // "CRC-L/H" of blanks empties Text2 and Text3, no notice

    // The texts of the edition's language and link.
    const WindowTexts& texts() const { return TextsFor(language, link); }
};

Edition NetCnEdition();          // drivecon_net_cn
Edition SerialCnEdition();       // drivecon_serial_cn
Edition SerialCn636Edition();    // drivecon_serial_cn_636
Edition SocketEnEdition();       // drivecon_socket_en
Edition SocketEn635Edition();    // drivecon_socket_en_635
Edition ModbusEnEdition();       // drivecon_modbus_en
Edition ModbusEn633Edition();    // drivecon_modbus_en_633

} // namespace koriva
