// The stored-zip writer and reader, the .docx package of pictures and the word-processor
// wrapper: new, appended and replaced documents, documents held elsewhere, write failures.
#include <fcntl.h>
#include <unistd.h>

#include <QImage>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include "oxel/reports/stored_zip.hpp"
#include "oxel/reports/word_document.hpp"
#include "oxel/reports/word_wrapper.hpp"
#include "talvtest/temp_dir.hpp"
#include "uiwidgets/dialog_testing.hpp"

namespace {

using oxrep::ZipEntry;

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string Part(const std::string& path, const std::string& name) {
  std::vector<ZipEntry> entries;
  std::string reason;
  EXPECT_TRUE(oxrep::ReadStoredZip(talvtest::read_file(path), entries, reason)) << reason;
  for (const ZipEntry& e : entries)
    if (e.name == name) return e.data;
  ADD_FAILURE() << name << " missing";
  return {};
}

QImage Picture(int w, int h, QColor c) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(c);
  return image;
}

TEST(StoredZip, Crc32OfTheCheckStringsIsThePublishedValue) {
  // The standard check value of CRC-32 (ISO-HDLC): "123456789" gives CBF43926; the empty text 0.
  EXPECT_EQ(oxrep::Crc32("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(oxrep::Crc32("", 0), 0u);
  // "The quick brown fox jumps over the lazy dog": 414FA339, also when summed in two pieces.
  const std::string fox = "The quick brown fox jumps over the lazy dog";
  EXPECT_EQ(oxrep::Crc32(fox.data(), fox.size()), 0x414FA339u);
  EXPECT_EQ(oxrep::Crc32(fox.data() + 10, fox.size() - 10, oxrep::Crc32(fox.data(), 10)), 0x414FA339u);
}

TEST(StoredZip, TheArchiveHasLocalHeadersTheDirectoryAndItsEndRecord) {
  std::string zip;
  ASSERT_TRUE(oxrep::WriteStoredZip({{"a.txt", "abc"}, {"d/b.bin", std::string("\0\1\2", 3)}}, {2024, 3, 3, 9, 5, 8}, zip));
  // Layout by hand: local header 30 + name 5 + data 3 = 38, then 30 + 7 + 3 = 40; directory
  // records 46 + 5 and 46 + 7; end record 22.
  ASSERT_EQ(zip.size(), 38u + 40u + 51u + 53u + 22u);
  EXPECT_EQ(zip.substr(0, 4), std::string("PK\3\4"));
  EXPECT_EQ(zip.substr(30, 8), "a.txtabc");
  EXPECT_EQ(zip.substr(78, 4), std::string("PK\1\2"));
  EXPECT_EQ(zip.substr(zip.size() - 22, 4), std::string("PK\5\6"));
  // The CRC-32 of "abc" (352441C2) little-endian at offset 14 of the local header.
  EXPECT_EQ(zip.substr(14, 4), std::string("\xC2\x41\x24\x35", 4));
  // DOS date of 3 March 2024: (44 << 9) | (3 << 5) | 3; time 09:05:08: (9 << 11) | (5 << 5) | 4.
  EXPECT_EQ(zip.substr(10, 4), std::string("\xA4\x48\x63\x58", 4));
  std::vector<ZipEntry> back;
  std::string reason;
  ASSERT_TRUE(oxrep::ReadStoredZip(zip, back, reason)) << reason;
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].name, "d/b.bin");
  EXPECT_EQ(back[1].data, std::string("\0\1\2", 3));
}

TEST(StoredZip, DamagedArchivesAreRefusedWithoutReadingPastTheData) {
  std::string zip;
  ASSERT_TRUE(oxrep::WriteStoredZip({{"a.txt", "abcdef"}}, {}, zip));
  std::vector<ZipEntry> entries;
  std::string reason;
  std::string flipped = zip;
  flipped[36] = 'X';  // a data byte: the CRC no longer matches
  EXPECT_FALSE(oxrep::ReadStoredZip(flipped, entries, reason));
  EXPECT_NE(reason.find("CRC"), std::string::npos);
  for (std::size_t cut : {std::size_t{0}, std::size_t{10}, zip.size() - 23, zip.size() - 1})
    EXPECT_FALSE(oxrep::ReadStoredZip(zip.substr(0, cut), entries, reason)) << cut;
  std::string huge = zip;  // a directory offset far beyond the file
  huge[huge.size() - 6] = '\xFF';
  huge[huge.size() - 5] = '\xFF';
  EXPECT_FALSE(oxrep::ReadStoredZip(huge, entries, reason));
  std::string count = zip;  // more entries than the directory holds
  count[count.size() - 12] = 9;
  count[count.size() - 14] = 9;
  EXPECT_FALSE(oxrep::ReadStoredZip(count, entries, reason));
  EXPECT_TRUE(entries.empty());
}

TEST(WordDocument, APictureFitsThePageWidthAtNinetySixPixelsAnInch) {
  long long cx = 0, cy = 0;
  // 480 x 240 pixels: 5 x 2.5 inches, inside the 6.27 inch text width of A4 with 1 inch margins.
  oxrep::PictureExtent(480, 240, cx, cy);
  EXPECT_EQ(cx, 480LL * 9525);
  EXPECT_EQ(cy, 240LL * 9525);
  // 1201 x 601: scaled to the text width, 9026 twips = 5731510 EMU, keeping its proportions.
  oxrep::PictureExtent(1201, 601, cx, cy);
  EXPECT_EQ(cx, 5731510);
  EXPECT_NEAR(static_cast<double>(cy), 5731510.0 * 601 / 1201, 1.0);
}

TEST(WordDocument, ThePngHeaderGivesThePictureSize) {
  oxrep::WordPicture p;
  ASSERT_TRUE(oxrep::MakeWordPicture(Picture(31, 17, Qt::red), p));
  int w = 0, h = 0;
  ASSERT_TRUE(oxrep::ReadPngSize(p.png, w, h));
  EXPECT_EQ(w, 31);
  EXPECT_EQ(h, 17);
  EXPECT_FALSE(oxrep::ReadPngSize(p.png.substr(0, 20), w, h));
  EXPECT_FALSE(oxrep::ReadPngSize("GIF89a but longer than twenty-four bytes", w, h));
  EXPECT_FALSE(oxrep::MakeWordPicture(QImage(), p));
}

class WordWrapper : public ::testing::Test {
 protected:
  uilib::dlgtest::DialogTestEnv env;
  talvtest::TempDir dir{"word"};
  std::string doc = dir.file("JOB_Anchors.docx");

  // One run of the command's calls: Connect, Open with asking, the pictures, Quit.
  bool Export(int pictures) {
    oxrep::CWordWrapper word;
    if (!word.Connect() || !word.Open(doc, true)) return false;
    for (int k = 0; k < pictures; ++k)
      if (!word.AppendPicture(Picture(200 + k, 100, QColor(10 * k, 0, 0)))) return false;
    return word.Quit();
  }
};

TEST_F(WordWrapper, ThreePicturesGiveThreePagesAndYesAppendsThreeMore) {
  ASSERT_TRUE(Export(3));
  EXPECT_TRUE(env.ui.shown().empty());  // a new file asks nothing
  std::string xml = Part(doc, "word/document.xml");
  EXPECT_EQ(Count(xml, "<w:drawing>"), 3u);
  EXPECT_EQ(Count(xml, "<w:br w:type=\"page\"/>"), 3u);
  EXPECT_NE(Part(doc, "word/media/image3.png").find("PNG"), std::string::npos);
  EXPECT_NE(Part(doc, "[Content_Types].xml").find("image/png"), std::string::npos);
  EXPECT_NE(Part(doc, "word/_rels/document.xml.rels").find("media/image3.png"), std::string::npos);
  // Every XML part is well formed.
  for (const char* name : {"[Content_Types].xml", "_rels/.rels", "docProps/app.xml", "word/document.xml",
                           "word/_rels/document.xml.rels"}) {
    QXmlStreamReader xml(QByteArray::fromStdString(Part(doc, name)));
    while (!xml.atEnd()) xml.readNext();
    EXPECT_FALSE(xml.hasError()) << name << ": " << xml.errorString().toStdString();
  }

  env.ui.QueueAnswer(plat::IDYES);
  ASSERT_TRUE(Export(3));
  ASSERT_EQ(env.ui.shown().size(), 1u);
  EXPECT_EQ(env.ui.shown()[0].text, "File exists. Click Yes to append, or No to overwrite");
  EXPECT_EQ(env.ui.shown()[0].caption, "Append to existing file?");
  EXPECT_EQ(env.ui.shown()[0].style, plat::MB_YESNO | plat::MB_ICONQUESTION);
  xml = Part(doc, "word/document.xml");
  EXPECT_EQ(Count(xml, "<w:drawing>"), 6u);
  EXPECT_EQ(Count(xml, "<w:br w:type=\"page\"/>"), 6u);
  // The old pages come first: the first picture is still the 200-pixel one.
  int w = 0, h = 0;
  ASSERT_TRUE(oxrep::ReadPngSize(Part(doc, "word/media/image1.png"), w, h));
  EXPECT_EQ(w, 200);
  ASSERT_TRUE(oxrep::ReadPngSize(Part(doc, "word/media/image4.png"), w, h));
  EXPECT_EQ(w, 200);

  env.ui.QueueAnswer(plat::IDNO);  // No: a new document in its place
  ASSERT_TRUE(Export(2));
  EXPECT_EQ(Count(Part(doc, "word/document.xml"), "<w:drawing>"), 2u);
}

TEST_F(WordWrapper, WithoutAskingAnExistingFileIsReplaced) {
  talvtest::write_file(doc, "not a document");
  oxrep::CWordWrapper word;
  ASSERT_TRUE(word.Connect());
  ASSERT_TRUE(word.Open(doc, false));
  ASSERT_TRUE(word.AppendPicture(Picture(50, 50, Qt::blue)));
  ASSERT_TRUE(word.Quit());
  EXPECT_TRUE(env.ui.shown().empty());
  EXPECT_EQ(Count(Part(doc, "word/document.xml"), "<w:drawing>"), 1u);
}

TEST_F(WordWrapper, AppendingToAFileOfAnotherWriterIsRefusedAndTheFileKept) {
  std::string zip;  // a valid zip, but no document of ours
  ASSERT_TRUE(oxrep::WriteStoredZip({{"word/document.xml", "<w:document/>"}}, {}, zip));
  for (const std::string& content : {std::string("plain text"), zip}) {
    talvtest::write_file(doc, content);
    env.ui.QueueAnswer(plat::IDYES);
    oxrep::CWordWrapper word;
    ASSERT_TRUE(word.Connect());
    EXPECT_FALSE(word.Open(doc, true));
    EXPECT_FALSE(word.AppendPicture(Picture(5, 5, Qt::red)));
    EXPECT_TRUE(word.Quit());  // nothing attached, nothing written
    EXPECT_EQ(talvtest::read_file(doc), content);
  }
}

TEST_F(WordWrapper, ADocumentHeldElsewhereIsNotOpened) {
  ASSERT_TRUE(Export(1));
  const std::string before = talvtest::read_file(doc);
  const std::string message = "This document is already open.\nPlease close it and try again.";
  // A record lock of another open file description (as a word processor holds it).
  {
    const int fd = ::open(doc.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
    EXPECT_TRUE(oxrep::IsDocumentOpenElsewhere(doc));
    EXPECT_FALSE(Export(1));
    ::close(fd);
  }
  ASSERT_EQ(env.ui.shown().size(), 1u);
  EXPECT_EQ(env.ui.shown()[0].text, message);
  EXPECT_EQ(env.ui.shown()[0].caption, "OXEL");
  // A word processor's lock file beside it.
  env.ui.Clear();
  EXPECT_FALSE(oxrep::IsDocumentOpenElsewhere(doc));
  dir.write(".~lock.JOB_Anchors.docx#", "someone,host,2024");
  EXPECT_FALSE(Export(1));
  ASSERT_EQ(env.ui.shown().size(), 1u);
  EXPECT_EQ(env.ui.shown()[0].text, message);
  EXPECT_EQ(talvtest::read_file(doc), before);
}

TEST_F(WordWrapper, AFailedWriteLeavesTheOldDocumentWhole) {
  ASSERT_TRUE(Export(2));
  const std::string before = talvtest::read_file(doc);
  env.ui.QueueAnswer(plat::IDYES);
  oxrep::CWordWrapper word;
  ASSERT_TRUE(word.Connect());
  ASSERT_TRUE(word.Open(doc, true));
  ASSERT_TRUE(word.AppendPicture(Picture(64, 64, Qt::green)));
  // The folder goes away before the document is written (a network share lost, say).
  const std::string moved = dir.path() + "_moved";
  std::filesystem::rename(dir.path(), moved);
  const bool written = word.Quit();
  const std::string kept = talvtest::read_file(moved + "/JOB_Anchors.docx");
  const auto files = std::distance(std::filesystem::directory_iterator(moved), {});
  std::filesystem::rename(moved, dir.path());
  EXPECT_FALSE(written);
  EXPECT_EQ(kept, before);
  EXPECT_EQ(files, 1);  // no temporary file left
}

TEST_F(WordWrapper, PicturesNeedAnOpenDocument) {
  oxrep::CWordWrapper word;
  EXPECT_FALSE(word.AppendPicture(Picture(5, 5, Qt::red)));
  ASSERT_TRUE(word.Connect());
  EXPECT_FALSE(word.AppendPicture(Picture(5, 5, Qt::red)));
  EXPECT_FALSE(word.Open(dir.file("no/such/folder/x.docx"), true));
  EXPECT_FALSE(word.IsDocumentAttached());
  ASSERT_TRUE(word.Open(doc, true));
  EXPECT_FALSE(word.AppendPicture(QImage()));
  word.Abandon();
  EXPECT_FALSE(std::filesystem::exists(doc));  // abandoned: nothing written
}

TEST(WordProgress, TheWindowShowsTheLabelLine) {
  uilib::dlgtest::DialogTestEnv env;
  oxrep::CWordDlg dlg;
  uilib::dlgtest::ShowDialog(dlg);
  EXPECT_EQ(dlg.windowTitle().toStdString(), "Save To Word....");
  EXPECT_EQ(dlg.ProgressText(), "Label: ");
  EXPECT_FALSE(dlg.isModal());
  dlg.SetProgressText("Label A10");
  EXPECT_EQ(dlg.ProgressText(), "Label A10");
}

}  // namespace
