/*
 * Converts between Qt strings and 8-bit text through iconv, replacing each unconvertible unit
 * instead of failing. Catalogue text tries strict UTF-8 first and falls back to code page 1251.
 * Encoding to 1251 passes the string's UTF-16 units declared as UTF-16LE.
 */
#include "text_codec.h"

#include <QStringDecoder>
#include <cerrno>
#include <iconv.h>
#include <vector>

namespace platform {
namespace {

// One conversion through iconv; unconvertible input becomes '?'.
std::string convert(const char *to, const char *from, std::string_view input, std::string_view replacement)
{
    iconv_t cd = iconv_open(to, from);
    // When iconv cannot open the conversion, the input bytes come back unconverted.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(input);
    std::string out;
    std::vector<char> buffer(4096);
    char *in = const_cast<char *>(input.data());
    size_t inLeft = input.size();
    while (inLeft > 0) {
        char *outPtr = buffer.data();
        size_t outLeft = buffer.size();
        const size_t done = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        // Output made before a stop is kept whatever caused the stop; E2BIG only means the buffer
        // filled, and the loop goes on with a fresh one.
        out.append(buffer.data(), buffer.size() - outLeft);
        if (done == static_cast<size_t>(-1) && errno != E2BIG) {
            // Skip one unconvertible unit: one byte of 8-bit input, one
            // UTF-16 unit (or a surrogate pair) of UTF-16 input.
            size_t skip = 1;
            if (std::string_view(from) == "UTF-16LE") {
                skip = 2;
                if (inLeft >= 4) {
                    const unsigned hi = static_cast<unsigned char>(in[1]);
                    // Byte 1 is the high byte of a little-endian unit. A value of 0xD8 to 0xDB
                    // marks a high surrogate, so the whole pair is skipped and yields a single
                    // replacement.
                    if (hi >= 0xD8 && hi <= 0xDB)
                        skip = 4;
                }
            }
            skip = std::min(skip, inLeft);
            in += skip;
            inLeft -= skip;
            out.append(replacement);
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

QString decodeCatalogueText(std::string_view bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // Any invalid UTF-8 sequence sends the whole text through code page 1251 instead.
    if (!utf8.hasError())
        return text;
    return decodeAnsi(bytes);
}

std::string encodeAnsi(const QString &text)
{
    const auto *units = reinterpret_cast<const char *>(text.utf16());
    return convert("CP1251", "UTF-16LE", std::string_view(units, static_cast<size_t>(text.size()) * 2), "?");
}

QString decodeAnsi(std::string_view bytes)
{
    const std::string utf8 = convert("UTF-8", "CP1251", bytes, "\xEF\xBF\xBD");
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace platform
