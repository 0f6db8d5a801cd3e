#pragma once

#include <QImage>
#include <QString>

// Writes the image as one page of a TIFF file: a new file, or with append
// the next page after those already in it. Black-and-white images are
// written with one bit per pixel, grey ones with eight, others as RGB.
// compression is a TIFF compression scheme (1 none, 3 and 4 CCITT for
// black and white, 5 LZW, 8 Deflate, 32773 PackBits); any other value, or a
// scheme the image cannot take, writes LZW. False, with the reason, when the
// file could not be written.
bool writeTiffPage(const QImage& image, const QString& path, bool append, int compression,
                   QString* reason = nullptr);

// The number of pages of a TIFF file; 0 when it cannot be read.
int tiffPageCount(const QString& path);
