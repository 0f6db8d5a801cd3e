/*
 * Converts between QString and Windows-1252 bytes. Code points below 0x80 and from 0xA0 to 0xFF
 * map to the byte of equal value, and the 32 bytes 0x80..0x9F go through kC1 in both directions.
 */
#include "backoffice-sim/codec.h"

namespace bosim {

namespace {

// Code points of bytes 0x80..0x9F; 0 where the code page assigns none.
constexpr char16_t kC1[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                              0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                              0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                              0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

} // namespace

QByteArray encode1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        char byte = '?';
        for (int i = 0; i < 32; ++i) {
            // A byte the table leaves at 0 stands for the code point 0x80+i, so U+0081 encodes to
            // 0x81 and decodes back to U+0081.
            const char16_t mapped = kC1[i] ? kC1[i] : char16_t(0x80 + i);
            if (mapped == u) {
                byte = char(0x80 + i);
                break;
            }
        }
        out.append(byte);
    }
    return out;
}

QString decode1252(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        out.append(b >= 0x80 && b < 0xA0 && kC1[b - 0x80] ? QChar(kC1[b - 0x80]) : QChar(b));
    }
    return out;
}

} // namespace bosim
