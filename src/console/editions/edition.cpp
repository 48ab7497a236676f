#include "console/editions/edition.h"

namespace koriva {

namespace {
const QString kVersion633 = QStringLiteral("语言(Language):                     Version 6.33");
}

Edition NetCnEdition()
{
    Edition e;
    e.program = QStringLiteral("drivecon_net_cn");
    e.link = LinkKind::Tcp;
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
    Edition e = SerialCnEdition();
    e.program = QStringLiteral("drivecon_serial_cn_636");
    e.caption = QStringLiteral("KORIVA数控MODBUS调试工具v6.36");
    e.versionText = QStringLiteral("语言(Language):                     Version 6.36");
    return e;
}

} // namespace koriva
