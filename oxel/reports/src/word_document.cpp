/*
 * Builds a Word document in memory with one picture to a page, and reads such a document back into
 * its pictures. Images become PNG bytes with a pixel size, and MakeWordPackage wraps them with the
 * XML parts and hands everything to the stored zip writer. ReadWordPackage reverses this, but only
 * for packages that carry this writer's application property. Picture numbers starting at 1 tie
 * the parts together: file name, relationship id and drawing must agree for a picture to appear.
 */
#include "oxel/reports/word_document.hpp"

#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <map>

#include "oxel/reports/stored_zip.hpp"

namespace oxrep {

namespace {

// The page: A4 portrait (twentieths of a point), margins of one inch.
constexpr long long kPageWidth = 11906, kPageHeight = 16838, kMargin = 1440;
// 914400 / 1440 twips gives 635, and 914400 / 96 pixels gives 9525.
constexpr long long kEmuPerTwip = 635, kEmuPerPixel = 9525;  // 914400 an inch; 96 pixels an inch

// What marks a document of this writer: its application property.
constexpr const char* kApplication = "<Application>TALV Results System</Application>";

constexpr const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// The relationships, the document, the archive and the reader all take the name from here, so they
// cannot drift apart. Documents already saved hold this form, so changing it would stop them from
// being read.
std::string ImageName(std::size_t k) { return "image" + std::to_string(k) + ".png"; }

// Pictures are covered by the png extension and need no entry of their own. The two overrides are
// needed because the general xml type does not tell Word what those parts are.
std::string ContentTypes() {
  return std::string(kXmlHead) +
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Default Extension=\"png\" ContentType=\"image/png\"/>"
         "<Override PartName=\"/word/document.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
         "<Override PartName=\"/docProps/app.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
         "</Types>";
}

std::string PackageRelationships() {
  return std::string(kXmlHead) +
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
         "Target=\"word/document.xml\"/>"
         "<Relationship Id=\"rId2\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties\" "
         "Target=\"docProps/app.xml\"/>"
         "</Relationships>";
}

// Holds the mark that ReadWordPackage searches for as exact text; a change in its spelling makes
// existing documents unreadable for appending.
std::string AppProperties() {
  return std::string(kXmlHead) +
         "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">" +
         kApplication + "</Properties>";
}

std::string DocumentRelationships(std::size_t count) {
  std::string x = std::string(kXmlHead) +
                  "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  // The ids must equal those in the r:embed attributes of WordDocumentXml, which numbers the
  // pictures the same way.
  for (std::size_t k = 1; k <= count; ++k)
    x += "<Relationship Id=\"rIdImage" + std::to_string(k) +
         "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" Target=\"media/" +
         ImageName(k) + "\"/>";
  return x + "</Relationships>";
}

// Counts matches that do not overlap. The text sought must not be empty, because the search moves
// on by its length.
std::size_t Occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// PNG stores its numbers high byte first, the reverse of the zip fields. The caller checks that
// four bytes are there.
std::uint32_t BigEndian32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t k = 0; k < 4; ++k) v = v << 8 | static_cast<unsigned char>(s[at + k]);
  return v;
}

ZipTime Now() {
  ZipTime t;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // If the local time cannot be had, t keeps the initial values of ZipTime.
  if (localtime_r(&now, &local) != nullptr) {
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec;
  }
  return t;
}

}  // namespace

// Encodes into a memory buffer. The picture is left as it was when the image is null or the
// encoding fails.
bool MakeWordPicture(const QImage& image, WordPicture& picture) {
  if (image.isNull()) return false;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return false;
  picture.png.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  picture.width = image.width();
  picture.height = image.height();
  return true;
}

bool ReadPngSize(const std::string& png, int& width, int& height) {
  // The explicit length of 8 gives the exact size that the comparison below uses.
  static const std::string signature("\x89PNG\r\n\x1a\n", 8);
  // 24 bytes reach to the end of the height: 8 of signature, 4 of length, 4 of type, 4 each of
  // width and height. The header chunk comes first and holds 13 bytes.
  if (png.size() < 24 || png.compare(0, 8, signature) != 0 || BigEndian32(png, 8) != 13 ||
      png.compare(12, 4, "IHDR") != 0)
    return false;
  const std::uint32_t w = BigEndian32(png, 16), h = BigEndian32(png, 20);
  // Zero is no valid size in PNG, and larger values would not fit an int.
  if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

namespace {

// A little under the page's height, so that the page break after the picture stays on its page.
double MaxPictureHeight() { return 0.95 * static_cast<double>((kPageHeight - 2 * kMargin) * kEmuPerTwip); }

}  // namespace

// (11906 - 2880) * 635 / 9525 gives 601 whole pixels at 96 to the inch.
int PicturePageWidthPixels() { return static_cast<int>((kPageWidth - 2 * kMargin) * kEmuPerTwip / kEmuPerPixel); }

// 95 percent of the height between the margins, which comes to 884 pixels.
int PicturePageHeightPixels() { return static_cast<int>(MaxPictureHeight() / kEmuPerPixel); }

void PictureExtent(int width, int height, long long& cx, long long& cy) {
  const double maxWidth = static_cast<double>((kPageWidth - 2 * kMargin) * kEmuPerTwip);
  const double maxHeight = MaxPictureHeight();
  // A size of zero or less counts as one pixel, which keeps the divisions below defined.
  const double w = std::max(width, 1) * static_cast<double>(kEmuPerPixel);
  const double h = std::max(height, 1) * static_cast<double>(kEmuPerPixel);
  // One factor for both sides keeps the proportions, and the 1.0 keeps small pictures from being
  // enlarged. A picture of 1200 x 600 is limited by the width to 5731510 x 2865755.
  const double scale = std::min({1.0, maxWidth / w, maxHeight / h});
  cx = std::max(1LL, std::llround(w * scale));
  cy = std::max(1LL, std::llround(h * scale));
}

std::string WordDocumentXml(const std::vector<WordPicture>& pictures) {
  std::string x = std::string(kXmlHead) +
                  "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
                  "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                  "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
                  "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                  "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>";
  for (std::size_t k = 1; k <= pictures.size(); ++k) {
    long long cx = 0, cy = 0;
    PictureExtent(pictures[k - 1].width, pictures[k - 1].height, cx, cy);
    // The same extent goes into the inline frame and into the shape inside it, so the two sizes
    // cannot differ.
    const std::string id = std::to_string(k), ext = "cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\"";
    // The picture and its page break in one paragraph: the next picture begins the next page.
    x += "<w:p><w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent " + ext +
         "/><wp:docPr id=\"" + id + "\" name=\"Picture " + id +
         "\"/><wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/></wp:cNvGraphicFramePr>"
         "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>"
         "<pic:nvPicPr><pic:cNvPr id=\"" + id + "\" name=\"" + ImageName(k) +
         "\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"rIdImage" + id +
         "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext " +
         ext + "/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData>"
               "</a:graphic></wp:inline></w:drawing></w:r><w:r><w:br w:type=\"page\"/></w:r></w:p>";
  }
  // The section properties must close the body. The margins are written out here as 1440, so a
  // change of kMargin has to be made here too, or the pictures are scaled for another page.
  x += "<w:sectPr><w:pgSz w:w=\"" + std::to_string(kPageWidth) + "\" w:h=\"" + std::to_string(kPageHeight) +
       "\"/><w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" w:header=\"708\" "
       "w:footer=\"708\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";
  return x;
}

bool MakeWordPackage(const std::vector<WordPicture>& pictures, std::string& package) {
  // The relationships get the number of pictures and the loop below adds just as many media files,
  // so each id has its target.
  std::vector<ZipEntry> entries = {{"[Content_Types].xml", ContentTypes()},
                                   {"_rels/.rels", PackageRelationships()},
                                   {"docProps/app.xml", AppProperties()},
                                   {"word/document.xml", WordDocumentXml(pictures)},
                                   {"word/_rels/document.xml.rels", DocumentRelationships(pictures.size())}};
  for (std::size_t k = 1; k <= pictures.size(); ++k)
    entries.push_back({"word/media/" + ImageName(k), pictures[k - 1].png});
  // Fails only when the zip limits are exceeded, and package is then unchanged.
  return WriteStoredZip(entries, Now(), package);
}

// On failure pictures is empty and reason says why. The pictures come back in number order, ready
// for more to be added behind them.
bool ReadWordPackage(const std::string& package, std::vector<WordPicture>& pictures, std::string& reason) {
  pictures.clear();
  std::vector<ZipEntry> entries;
  if (!ReadStoredZip(package, entries, reason)) return false;
  std::map<std::string, const std::string*> parts;
  // The map points into entries, which must stay unchanged while it is used. Of two entries with
  // the same name the later one counts.
  for (const ZipEntry& e : entries) parts[e.name] = &e.data;
  const auto app = parts.find("docProps/app.xml");
  const auto document = parts.find("word/document.xml");
  if (app == parts.end() || app->second->find(kApplication) == std::string::npos || document == parts.end() ||
      parts.count("[Content_Types].xml") == 0) {
    reason = "not a document of the results program";
    return false;
  }
  // The count of media files sets how many pictures are expected, numbered without gaps. With
  // image1.png and image3.png the count is 2 and picture 2 is reported missing.
  std::size_t media = 0;
  for (const ZipEntry& e : entries)
    if (e.name.rfind("word/media/", 0) == 0) ++media;
  for (std::size_t k = 1; k <= media; ++k) {
    const auto image = parts.find("word/media/" + ImageName(k));
    WordPicture p;
    // The size comes from the PNG header, not from the document, so the extent is worked out anew
    // when the document is written again.
    if (image == parts.end() || !ReadPngSize(*image->second, p.width, p.height)) {
      reason = "picture " + std::to_string(k) + " missing or damaged";
      pictures.clear();
      return false;
    }
    p.png = *image->second;
    pictures.push_back(std::move(p));
  }
  // Catches a document whose text shows more or fewer drawings than there are files. The tag is
  // searched exactly as WordDocumentXml writes it.
  if (Occurrences(*document->second, "<w:drawing>") != media) {
    reason = "the document's pictures do not match its media";
    pictures.clear();
    return false;
  }
  return true;
}

}  // namespace oxrep
