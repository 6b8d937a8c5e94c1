// Files and encodings: BOMs, declared encodings, the UTF-8 test, notes, round trips and the
// atomic save.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <vector>

#include "XmlTestSupport.h"
#include "xml/CXmlDocument.h"
#include "xml/Utf.h"
#include "xml/XmlCharsets.h"
#include "xml/XmlFileIo.h"
#include "xml/XmlTextFile.h"

using xmltest::narrow;
namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
constexpr int kNoFolder = ERROR_PATH_NOT_FOUND;
constexpr int kDiskFull = ERROR_DISK_FULL;
#else
constexpr int kNoFolder = ENOENT;
constexpr int kDiskFull = ENOSPC;
#endif

// A file held open as a live save holds its temporary file: under an exclusive flock, or on
// Windows through a handle that shares nothing but deletion.
class HeldFile {
 public:
  explicit HeldFile(const fs::path& path) {
#ifdef _WIN32
    handle_ = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    held_ = handle_ != INVALID_HANDLE_VALUE;
#else
    fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
#endif
  }
  ~HeldFile() {
#ifdef _WIN32
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
#else
    if (fd_ >= 0) ::close(fd_);
#endif
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  bool held() const { return held_; }

 private:
#ifdef _WIN32
  HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
  int fd_ = -1;
#endif
  bool held_ = false;
};

class TextFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder, not nested ones: a parameterised test's name holds a '/'.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    dir_ = fs::temp_directory_path() / ("kx30-xml-" + std::to_string(std::random_device{}()) + "-" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path write(const std::string& name, std::string_view bytes) {
    fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    return p;
  }
  static std::string read(const fs::path& p) {
    std::string bytes(fs::file_size(p), '\0');
    std::ifstream(p, std::ios::binary).read(bytes.data(), std::streamsize(bytes.size()));
    return bytes;
  }
  std::size_t entries() const { return std::size_t(std::distance(fs::directory_iterator(dir_), fs::directory_iterator())); }

  fs::path dir_;
};

struct ReadCase {
  const char* label;
  std::string_view bytes;
  std::u16string_view text;
  const char* notes;
  unsigned flags;
};

using namespace std::string_view_literals;

const ReadCase kReadCases[] = {
    {"empty file", ""sv, u"", "<read encoding=\"\" length=\"0\"/>", 0},
    {"utf8 bom", "\xEF\xBB\xBF<a/>"sv, u"<a/>",
     "<bom/><read encoding=\"UTF-8\" length=\"4\"/><converted_to encoding=\"UTF-16\" length=\"4\"/>", xml::DOCFLAG_UTF8_BOM},
    {"utf16le bom", "\xFF\xFE<\0a\0/\0>\0"sv, u"<a/>", "<bom/><read encoding=\"UTF-16LE\" length=\"4\"/>",
     xml::DOCFLAG_UTF16LE_FILE},
    {"utf16be bom", "\xFE\xFF\0<\0a\0/\0>"sv, u"<a/>", "<bom/><read encoding=\"UTF-16BE\" length=\"4\"/><endian_swap/>",
     xml::DOCFLAG_UTF16BE_FILE},
    {"latin1 declaration", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a t='\xE9'/>"sv,
     u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a t='\u00e9'/>",
     "<read encoding=\"ISO-8859-1\" length=\"53\"/><converted_to encoding=\"UTF-16\" length=\"53\"/>", 0},
    {"starts with markup", "<a t='\xC3\xA9'/>"sv, u"<a t='\u00e9'/>",
     "<read encoding=\"UTF-8\" length=\"11\"/><converted_to encoding=\"UTF-16\" length=\"10\"/>", 0},
    {"whitespace first, valid utf8", " <a t='\xC3\xA9'/>"sv, u" <a t='\u00e9'/>",
     "<read encoding=\"UTF-8\" length=\"12\"/><utf8_detection/><converted_to encoding=\"UTF-16\" length=\"11\"/>", 0},
    {"nulls removed", "<a\0/\0>"sv, u"<a/>",
     "<read encoding=\"UTF-8\" length=\"6\"/><nulls_removed count=\"2\"/><converted_to encoding=\"UTF-16\" length=\"4\"/>", 0},
    {"html meta charset", "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\"></head>\xE9</html>"sv,
     u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\"></head>\u00e9</html>",
     "<read encoding=\"iso-8859-1\" length=\"99\"/><converted_to encoding=\"UTF-16\" length=\"99\"/>", 0},
    {"invalid utf8 declared", "<a t='\xFF\xC3'/>"sv, u"<a t='\uFFFD\uFFFD'/>",
     "<read encoding=\"UTF-8\" length=\"11\"/><converted_to encoding=\"UTF-16\" length=\"11\"/>", 0},
    {"four-byte sequence", "<a t='\xF0\x9F\x98\x80'/>"sv, u"<a t='\U0001F600'/>",
     "<read encoding=\"UTF-8\" length=\"13\"/><converted_to encoding=\"UTF-16\" length=\"11\"/>", 0},
};

class ReadTable : public TextFile, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadTable, TextNotesAndFlags) {
  const ReadCase& c = GetParam();
  const fs::path p = write("in.xml", c.bytes);
  std::u16string text, notes;
  unsigned flags = 0;
  ASSERT_TRUE(CXmlDocument::ReadTextFile(p, text, &notes, &flags));
  EXPECT_EQ(text, c.text);
  EXPECT_EQ(narrow(notes), c.notes);
  EXPECT_EQ(flags, c.flags);
}

INSTANTIATE_TEST_SUITE_P(Files, ReadTable, ::testing::ValuesIn(kReadCases), [](const auto& param) {
  std::string n;
  for (const char* p = param.param.label; *p; ++p) n += std::isalnum((unsigned char)*p) ? *p : '_';
  return n;
});

TEST_F(TextFile, WhitespaceFirstInvalidUtf8FallsBackToTheSystemCodePage) {
  const fs::path p = write("in.xml", " <a t='\xE9'/>");
  std::u16string text, notes;
  ASSERT_TRUE(CXmlDocument::ReadTextFile(p, text, &notes, nullptr));
  EXPECT_EQ(narrow(notes).substr(0, 48), "<read encoding=\"\" length=\"11\"/><utf8_detection/>");
  EXPECT_EQ(text.substr(0, 7), u" <a t='");
  EXPECT_EQ(text.size(), 11u);
}

TEST_F(TextFile, MissingFile) {
  std::u16string text = u"old", notes;
  unsigned flags = xml::DOCFLAG_UTF8_BOM;
  const auto r = CXmlDocument::ReadTextFile(dir_ / "nope.xml", text, &notes, &flags);
  EXPECT_FALSE(r);
  EXPECT_EQ(r.status, xml::XmlStatus::OpenFailed);
  EXPECT_EQ(r.systemError, 2);  // ENOENT, and ERROR_FILE_NOT_FOUND on Windows
#ifdef _WIN32
  // The system's own words, cut before the line end the message table gives them.
  const std::string n = narrow(notes);
  EXPECT_EQ(n.rfind("<file_error msg=\"", 0), 0u) << n;
  EXPECT_EQ(n.substr(n.size() - 9), "\" n=\"2\"/>") << n;
  EXPECT_GT(n.size(), 17u + 9u) << n;
  EXPECT_EQ(n.find_first_of("\r\n"), std::string::npos) << n;
#else
  EXPECT_EQ(narrow(notes), "<file_error msg=\"No such file or directory\" n=\"2\"/>");
#endif
  EXPECT_EQ(text, u"");
  EXPECT_EQ(flags, xml::DOCFLAG_UTF8_BOM);

  CXmlDocument doc(u"<old/>");
  EXPECT_FALSE(doc.LoadFile(dir_ / "nope.xml"));
  EXPECT_EQ(doc.GetDocumentText(), u"");
  EXPECT_FALSE(doc.FindElement());  // no stale index behind the empty text
}

TEST_F(TextFile, LoadAppendsParseNotesAfterFileNotes) {
  const fs::path p = write("in.xml", "<r></x></r>");
  CXmlDocument doc;
  ASSERT_TRUE(doc.LoadFile(p));
  EXPECT_EQ(narrow(doc.GetResult()),
            "<read encoding=\"UTF-8\" length=\"11\"/><converted_to encoding=\"UTF-16\" length=\"11\"/>"
            "<lone_end_tag tagname=\"x\" offset=\"3\"/>");
}

TEST_F(TextFile, RoundTripsAreByteIdentical) {
  const std::string profile =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<KelvaneX30>\r\n<x ID=\"0\" t1=\"&lt;\xE4\xB8\xAD&quot;\"/>\r\n</KelvaneX30>\r\n";
  const std::string bomUtf8 = "\xEF\xBB\xBF" + profile;
  const std::string utf16le = std::string("\xFF\xFE<\0r\0/\0>\0\r\0\n\0", 14);
  const std::string utf16be = std::string("\xFE\xFF\0<\0r\0/\0>", 10);
  const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a t='\xE9'/>";
  for (const std::string& bytes : {profile, bomUtf8, utf16le, utf16be, latin1}) {
    const fs::path in = write("in.xml", bytes);
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(in));
    const fs::path out = dir_ / "out.xml";
    ASSERT_TRUE(doc.SaveFile(out)) << narrow(doc.GetResult());
    EXPECT_EQ(read(out), bytes);
  }
}

TEST_F(TextFile, ProfileDocumentSavesAsUtf8WithoutBom) {
  CXmlDocument doc(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  (void)doc.AddElement(u"KelvaneX30");  // what it built is checked in the saved file
  const fs::path out = dir_ / "p.pro";
  ASSERT_TRUE(doc.SaveFile(out));
  EXPECT_EQ(read(out), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<KelvaneX30/>\r\n");
  EXPECT_EQ(narrow(doc.GetResult()),
            "<converted_from encoding=\"UTF-16\" length=\"55\"/><write encoding=\"UTF-8\" length=\"55\"/>");
  EXPECT_EQ(entries(), 1u);  // no temporary file left behind
}

TEST_F(TextFile, WriteEncodings) {
  struct {
    std::u16string_view text;
    unsigned flags;
    std::string_view bytes;
    const char* lastNote;
  } cases[] = {
      {u"<a/>", xml::DOCFLAG_UTF8_BOM, "\xEF\xBB\xBF<a/>"sv, "<write encoding=\"UTF-8\" length=\"4\"/>"},
      {u"<a/>", xml::DOCFLAG_UTF16BE_FILE, "\xFE\xFF\0<\0a\0/\0>"sv, "<write encoding=\"UTF-16BE\" length=\"4\"/>"},
      {u"", 0, ""sv, "<write encoding=\"\" length=\"0\"/>"},
      {u"<?xml encoding='us-ascii'?><a t='\u00e9'/>", 0, "<?xml encoding='us-ascii'?><a t='?'/>"sv,
       "<conversion_loss/><write encoding=\"us-ascii\" length=\"37\"/>"},
      {u"<a t='\xD800'/>", 0, "<a t='\xEF\xBF\xBD'/>"sv, "<conversion_loss/><write encoding=\"UTF-8\" length=\"12\"/>"},
  };
  for (const auto& c : cases) {
    std::u16string notes;
    unsigned flags = c.flags;
    const fs::path out = dir_ / "w.xml";
    ASSERT_TRUE(CXmlDocument::WriteTextFile(out, c.text, &notes, &flags));
    EXPECT_EQ(read(out), c.bytes);
    const std::string n = narrow(notes);
    EXPECT_EQ(n.substr(n.size() - std::string(c.lastNote).size()), c.lastNote) << n;
    EXPECT_EQ(flags, c.flags);
  }
}

TEST_F(TextFile, FailedSaveLeavesTheOldFile) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no file-size limit to make a write fail (FailedWriteMidSave injects one)";
#else
  const fs::path target = write("keep.pro", "old content");
  CXmlDocument doc(u"<r>" + std::u16string(200000, u'x') + u"</r>");

  // The file-size limit makes the write fail half-way through.
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto prevHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto r = doc.SaveFile(target);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, prevHandler);

  EXPECT_FALSE(r);
  EXPECT_EQ(r.status, xml::XmlStatus::WriteFailed);
  EXPECT_EQ(r.offset, 4096u);
  EXPECT_NE(narrow(doc.GetResult()).find("<file_error msg=\"File too large\""), std::string::npos);
  EXPECT_EQ(read(target), "old content");
  EXPECT_EQ(entries(), 1u);
#endif
}

// Every platform: a write failing part way (as on a full disk) keeps the old file, reports
// the failure with the system's code and leaves no temporary file behind.
TEST_F(TextFile, FailedWriteMidSaveKeepsTheOldFile) {
  const fs::path target = write("keep.pro", "old content");
  CXmlDocument doc(u"<r>" + std::u16string(200000, u'x') + u"</r>");
  xml::fileio::failTempWritesAfter(4096);
  const auto r = doc.SaveFile(target);
  xml::fileio::failTempWritesAfter(SIZE_MAX);

  EXPECT_FALSE(r);
  EXPECT_EQ(r.status, xml::XmlStatus::WriteFailed);
  EXPECT_EQ(r.offset, 4096u);
  EXPECT_EQ(r.systemError, kDiskFull);
  EXPECT_NE(narrow(doc.GetResult()).find("n=\"" + std::to_string(kDiskFull) + "\"/>"), std::string::npos)
      << narrow(doc.GetResult());
  EXPECT_EQ(read(target), "old content");
  EXPECT_EQ(entries(), 1u);
  // The next save goes through and replaces the old file whole.
  ASSERT_TRUE(doc.SaveFile(target));
  EXPECT_EQ(read(target).size(), 200007u);
  EXPECT_EQ(entries(), 1u);
}

TEST_F(TextFile, UnwritableTargetsAreReported) {
  CXmlDocument doc(u"<r/>");
  const auto noDir = doc.SaveFile(dir_ / "missing" / "x.pro");
  EXPECT_EQ(noDir.status, xml::XmlStatus::OpenFailed);
  EXPECT_EQ(noDir.systemError, kNoFolder);
  // A directory in the way: renaming over it fails and nothing is left behind.
  fs::create_directories(dir_ / "busy" / "inside");
  const auto busy = doc.SaveFile(dir_ / "busy");
  EXPECT_EQ(busy.status, xml::XmlStatus::RenameFailed);
  EXPECT_TRUE(fs::is_directory(dir_ / "busy" / "inside"));
  EXPECT_EQ(entries(), 1u);
}

TEST_F(TextFile, SaveKeepsPermissionsAndFollowsLinks) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows files take their permissions from their folder, and symbolic links "
                  "need a privilege a test cannot count on";
#endif
  const fs::path target = write("t.pro", "old");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(target, dir_ / "link.pro");
  CXmlDocument doc(u"<r/>");
  ASSERT_TRUE(doc.SaveFile(dir_ / "link.pro"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.pro"));
  EXPECT_EQ(read(target), "<r/>");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(TextFile, SaveRemovesTemporaryFilesOfKilledSaves) {
  const fs::path target = write("t.pro", "old");
  write("other.pro", "other");
  enum Kind { Unlocked, Held, Folder, Link };
  const struct {
    const char* name;
    Kind kind;
    bool removed;
  } cases[] = {
      {".t.pro.tmp-4242-0", Unlocked, true},
      {".t.pro.tmp-1-17", Unlocked, true},
      {".t.pro.tmp-4243-1", Held, false},  // a save still writing it
      {".t.pro.tmp-5-6", Folder, false},
#ifndef _WIN32
      {".t.pro.tmp-7-8", Link, false},  // (symbolic links need a privilege on Windows)
#endif
      {".other.pro.tmp-9-0", Unlocked, false},  // another target's
      {".t.pro.tmp-abc", Unlocked, false},
      {".t.pro.tmp-1-", Unlocked, false},
      {".t.pro.tmp--1", Unlocked, false},
      {".t.pro.tmp-1-2.bak", Unlocked, false},
      {"t.pro.tmp-1-2", Unlocked, false},
  };
  std::vector<std::unique_ptr<HeldFile>> held;
  for (const auto& c : cases) {
    const fs::path p = dir_ / c.name;
    switch (c.kind) {
      case Folder: fs::create_directory(p); break;
      case Link: fs::create_symlink(dir_ / "other.pro", p); break;
      default: {
        write(c.name, "partial");
        if (c.kind == Held) {
          held.push_back(std::make_unique<HeldFile>(p));
          ASSERT_TRUE(held.back()->held());
        }
      }
    }
  }
  CXmlDocument doc(u"<r/>");
  ASSERT_TRUE(doc.SaveFile(target));
  EXPECT_EQ(read(target), "<r/>");
  for (const auto& c : cases) EXPECT_EQ(!fs::exists(fs::symlink_status(dir_ / c.name)), c.removed) << c.name;
  EXPECT_EQ(read(dir_ / "other.pro"), "other");
  held.clear();  // (on Windows a held file cannot be read by anyone else)
  EXPECT_EQ(read(dir_ / ".t.pro.tmp-4243-1"), "partial");
  // Once its save is gone, the next save takes that one as well.
  ASSERT_TRUE(doc.SaveFile(target));
  EXPECT_FALSE(fs::exists(dir_ / ".t.pro.tmp-4243-1"));
}

// Names outside ASCII reach the file system whole (on Windows as UTF-16 paths), and so do
// the temporary files beside them.
TEST_F(TextFile, NonAsciiNamesRoundTrip) {
  const fs::path target = dir_ / fs::path(u8"Профиль 中文 é.pro");
  CXmlDocument doc(u"<r t='\u00e9'/>");
  ASSERT_TRUE(doc.SaveFile(target)) << narrow(doc.GetResult());
  ASSERT_TRUE(doc.SaveFile(target)) << narrow(doc.GetResult());  // over the first one
  EXPECT_EQ(entries(), 1u);
  EXPECT_EQ(fs::directory_iterator(dir_)->path().filename(), target.filename());
  CXmlDocument back;
  ASSERT_TRUE(back.LoadFile(target)) << narrow(back.GetResult());
  EXPECT_EQ(back.GetDocumentText(), u"<r t='\u00e9'/>");
}

#ifdef _WIN32
// The replace is one MoveFileExW: when it cannot happen (another program holds the old file
// open without letting it be deleted), the old file stays whole and the failure is reported.
TEST_F(TextFile, ReplaceRefusedByAnotherProgramKeepsTheOldFile) {
  const fs::path target = write("keep.pro", "old content");
  CXmlDocument doc(u"<r/>");
  const HANDLE other = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  const auto refused = doc.SaveFile(target);
  CloseHandle(other);
  EXPECT_EQ(refused.status, xml::XmlStatus::RenameFailed);
  EXPECT_NE(refused.systemError, 0);
  EXPECT_NE(narrow(doc.GetResult()).find("<file_error"), std::string::npos);
  EXPECT_EQ(read(target), "old content");
  EXPECT_EQ(entries(), 1u);

  // Once it lets go, the save replaces the file.
  ASSERT_TRUE(doc.SaveFile(target));
  EXPECT_EQ(read(target), "<r/>");
  EXPECT_EQ(entries(), 1u);
}
#endif

TEST_F(TextFile, AppendKeepsExistingContent) {
  const fs::path target = write("a.xml", "<a/>");
  unsigned flags = xml::DOCFLAG_APPEND_FILE | xml::DOCFLAG_UTF8_BOM;
  ASSERT_TRUE(CXmlDocument::WriteTextFile(target, u"<b/>", nullptr, &flags));
  EXPECT_EQ(read(target), "<a/><b/>");  // no BOM in the middle of a file
  EXPECT_EQ(flags, xml::DOCFLAG_UTF8_BOM);
}

TEST(Encodings, CodePageOfName) {
  struct {
    std::u16string_view name;
    int cp;
  } cases[] = {{u"UTF-8", 65001}, {u"utf8", 65001}, {u"Cp65001", 65001}, {u"ISO-8859-1", 28591},
               {u"Shift_JIS", 932}, {u"UTF-32BE", 65005}, {u"utf-32", 12000}, {u"", 0},
               {u"no-such-charset", 0}, {u"_iso-2022-jp$sio", 50222}, {u"iso-4873:1986", 54936}};
  for (const auto& c : cases) EXPECT_EQ(xml::codePageOfName(c.name), c.cp) << narrow(c.name);
  EXPECT_EQ(xml::codePageOfName(std::u16string(100, u'a')), 0);
}

TEST(Encodings, Utf8Test) {
  struct {
    std::string_view bytes;
    bool passes;
  } cases[] = {{"plain ascii text, long enough for blocks"sv, true}, {"\xC3\xA9"sv, true}, {"\xE4\xB8\xAD"sv, true},
               {"\xF0\x9F\x98\x80"sv, true}, {"\xC3"sv, false}, {"\xE4\xB8"sv, false}, {"\xC3\x41"sv, false},
               {"\xF8\x80\x80\x80\x80"sv, false}, {"abcdefgh\xE9ijklmnop"sv, false}};
  for (const auto& c : cases)
    EXPECT_EQ(xml::utf::passesUtf8Test(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()), c.passes);
}

TEST(Encodings, Utf8BothWaysAcrossBlockBoundaries) {
  // Multi-byte characters at every position relative to the 16-byte blocks.
  for (std::size_t pad = 0; pad < 20; ++pad) {
    const std::u16string text = std::u16string(pad, u'a') + u"\u00e9\u4e2d\U0001F600" + std::u16string(pad, u'b');
    bool loss = true;
    const std::string bytes = xml::utf::utf16ToUtf8(text, &loss);
    EXPECT_FALSE(loss);
    EXPECT_EQ(xml::utf::utf8ToUtf16(bytes), text);
  }
}

TEST(Encodings, ProbeFindsDeclarations) {
  EXPECT_EQ(xml::probeEncoding(u"<?xml version='1.0' encoding='windows-1252'?><a/>"), u"windows-1252");
  EXPECT_EQ(xml::probeEncoding(u" <?xml encoding='x'?>"), u"");  // not at offset 0
  EXPECT_EQ(xml::probeEncoding(u"<?xmlfoo encoding='x'?>"), u"");
  EXPECT_EQ(xml::probeEncoding(u"<body><meta http-equiv='Content-Type' content='charset=x'>"), u"");
  EXPECT_EQ(xml::probeEncoding(u"<HTML><META HTTP-EQUIV='content-type' CONTENT='text/html;charset = koi8-r'>"), u"koi8-r");
  EXPECT_EQ(xml::probeEncoding(u"<html></head><meta http-equiv='Content-Type' content='charset=x'>"), u"");
}

}  // namespace
