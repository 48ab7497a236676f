// Intel-HEX images: any bytes read as a file either convert into a list the
// list check takes, whose data are exactly the data records' bytes in order,
// or are refused with a reason and no list.
#include "common/textfile.h"
#include "protocol/bootloader/downloadlist.h"
#include "protocol/bootloader/intelhex.h"
#include <QStringList>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace koriva;
    using namespace koriva::boot;
    const QStringList image = SplitTextLines(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));

    auto unpack = [](const QStringList& lines, char letter) {
        Bytes out;
        for (const QString& line : lines) {
            const auto parts = ParseBlockLine(line);
            if (!parts || parts->letter != letter || parts->data.empty() || parts->data.size() > 128)
                std::abort();
            out.insert(out.end(), parts->data.begin(), parts->data.end());
        }
        return out;
    };

    const ListConversion w = ConvertImage(image, ListFormat::W);
    if (w.ok() == w.lines.isEmpty())
        std::abort();
    if (w.ok()) {
        if (!CheckDownloadList(w.lines).isEmpty())
            std::abort();
        Bytes records;
        for (const QString& line : image) {
            const auto r = ParseHexRecord(line);
            if (r && r->type == kData)
                records.insert(records.end(), r->data.begin(), r->data.end());
        }
        if (unpack(w.lines, 'W') != records)
            std::abort();
    }
    const ListConversion o = ConvertImage(image, ListFormat::O);
    if (o.error != w.error || (o.ok() && unpack(o.lines, 'O') != unpack(w.lines, 'W')))
        std::abort();

    // The scrambled format: at most two bytes of each 16 change, so the data
    // keep their length; a refusal leaves no list.
    const ScramblerSettings settings{8, 0x3C, 0x10, 0xF0};
    const ListConversion pw = ConvertImage(image, ListFormat::ScrambledW, &settings);
    if (pw.ok() == pw.lines.isEmpty())
        std::abort();
    if (pw.ok() && (!w.ok() || unpack(pw.lines, 'W').size() != unpack(w.lines, 'W').size()))
        std::abort();
    return 0;
}
