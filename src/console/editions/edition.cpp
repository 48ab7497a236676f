/*
 * Builds the Edition value each program hands to its window. Chinese editions start from Edition's
 * defaults. English ones start from EnglishEdition, which sets the language, the link and the
 * flags those builds share. Variant editions copy their base edition and change only the program
 * name, caption, version text or a flag, so a change to a base reaches its variants too.
 */
#include "console/editions/edition.h"

namespace koriva {

namespace {
// Label31 captions; the blanks inside them, trailing ones included, are part of the caption as
// shown.
const QString kVersion633 = QStringLiteral("语言(Language):                     Version 6.33");
const QString kEnglishVersion633 = QStringLiteral("Language:                            Version 6.33  ");

// What the four English builds share.
Edition EnglishEdition(LinkKind link)
{
    // Every English edition starts with the 6.33 version text and flags the opposite of the
    // Chinese defaults; the socket editions override the version text.
    Edition e;
    e.language = Language::English;
    e.link = link;
    e.versionText = kEnglishVersion633;
    e.settingsHeadings = true;
    e.settingsShape = true;
    e.speedUnitsLabel = false;
    e.sendLogDescriptions = false;
    e.blankCrcEmptiesBoxes = true;
    return e;
}
} // namespace

Edition NetCnEdition()
{
    Edition e;
    e.program = QStringLiteral("drivecon_net_cn");
    e.link = LinkKind::Tcp;
    // Plain decoding, without the legend and without Frame5's headings.
    e.display = ReplyDisplay::Decode;
    e.caption = QStringLiteral("KORIVA数控网络调试工具v6.3");
    e.versionText = kVersion633;
    return e;
}

Edition SerialCnEdition()
{
    Edition e;
    e.program = QStringLiteral("drivecon_serial_cn");
    e.link = LinkKind::Serial;
    e.display = ReplyDisplay::DecodeWithLegend;
    e.caption = QStringLiteral("KORIVA数控MODBUS调试工具v6.3");
    e.versionText = kVersion633;
    e.settingsHeadings = true;
    return e;
}

Edition SerialCn636Edition()
{
    // Takes DecodeWithLegend and the settings headings from SerialCnEdition; only the name,
    // caption and version change.
    Edition e = SerialCnEdition();
    e.program = QStringLiteral("drivecon_serial_cn_636");
    e.caption = QStringLiteral("KORIVA数控MODBUS调试工具v6.36");
    e.versionText = QStringLiteral("语言(Language):                     Version 6.36");
    return e;
}

Edition SocketEnEdition()
{
    Edition e = EnglishEdition(LinkKind::Tcp);
    e.program = QStringLiteral("drivecon_socket_en");
    // Replies are decoded with English texts, the legend following the motor.
    e.display = ReplyDisplay::DecodeWithLegend;
    e.caption = QStringLiteral("KORIVA SOCKET TOOL V6.6");
    e.versionText = QStringLiteral("Language:                            Version 6.6  ");
    // Both flags pass on to SocketEn635Edition, which copies this edition.
    e.closeEnabledAtStart = true;
    e.serverMode = true;
    return e;
}

Edition SocketEn635Edition()
{
    Edition e = SocketEnEdition();
    e.program = QStringLiteral("drivecon_socket_en_635");
    e.caption = QStringLiteral("KORIVA SOCKET TOOL V6.3");
    e.versionText = kEnglishVersion633;
    return e;
}

Edition ModbusEnEdition()
{
    Edition e = EnglishEdition(LinkKind::Serial);
    e.program = QStringLiteral("drivecon_modbus_en");
    // Serial English replies are shown as dump lines only, not decoded.
    e.display = ReplyDisplay::Raw;
    e.caption = QStringLiteral("KORIVA MODBUS TOOL V6.3");
    return e;
}

Edition ModbusEn633Edition()
{
    Edition e = ModbusEnEdition();
    e.program = QStringLiteral("drivecon_modbus_en_633");
    // Drops the save button and the frame shape but keeps the headings set by EnglishEdition.
    e.saveParametersButton = false;
    e.settingsShape = false;
    return e;
}

} // namespace koriva
