// The word-processor document of "Save all to Word": an Office Open XML package (.docx) of
// pictures, one a page, each followed by a page break, on an A4 portrait page with margins of one
// inch. The package is written by our own stored-zip writer; the pictures are PNG files.
#pragma once
#include <string>
#include <vector>

class QImage;

namespace oxrep {

struct WordPicture {
  std::string png;  // the PNG file's bytes
  int width = 0;    // pixels
  int height = 0;
};

// The picture as PNG; false for an empty picture or one that cannot be encoded.
bool MakeWordPicture(const QImage& image, WordPicture& picture);
// The pixel size from the PNG's header; false when the bytes do not begin a PNG file.
bool ReadPngSize(const std::string& png, int& width, int& height);

// The page extent of a picture in English Metric Units: 96 pixels an inch, scaled down (never
// up) to fit within the page's margins.
void PictureExtent(int width, int height, long long& cx, long long& cy);
// The width a picture takes at most on the page, in pixels of 96 an inch.
int PicturePageWidthPixels();
// The height a picture takes at most on the page before it is shrunk to fit, in pixels of 96 an inch.
int PicturePageHeightPixels();

// The package bytes of the pictures; false when it would be too large for the zip format.
bool MakeWordPackage(const std::vector<WordPicture>& pictures, std::string& package);
// The pictures of a package that this writer made; false with a reason for any other file.
bool ReadWordPackage(const std::string& package, std::vector<WordPicture>& pictures, std::string& reason);

// The main document part of the pictures (word/document.xml).
std::string WordDocumentXml(const std::vector<WordPicture>& pictures);

}  // namespace oxrep
