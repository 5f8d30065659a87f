#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "dbf/file_io.h"
#include "dbf/mapped_file.h"
#include "tests/support/temp_dir.h"
#include "tools/dbfwrite/dbf_writer.h"

namespace {

std::string MakeFile(const TempDir& dir, const std::string& name, const std::string& content) {
    const std::string path = dir.File(name);
    WriteWholeFile(path, std::vector<uint8_t>(content.begin(), content.end()));
    return path;
}

// Whether another process can map the file read-only right now.
// Whether another process can map the file read-only, or for writing.
bool OtherProcessCanMap(const std::string& path, bool writable) {
    const pid_t child = ::fork();
    if (child == 0) {
        CMappedFile other;
        ::_exit((writable ? other.OpenReadWrite(path.c_str()) : other.OpenReadOnly(path.c_str()))
                    ? 0
                    : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TEST(MappedFile, RefusesWhatCannotBeMapped) {
    TempDir dir;
    const std::string empty = MakeFile(dir, "empty", "");
    const std::string missing = dir.File("missing");
    CMappedFile file;

    EXPECT_FALSE(file.OpenReadOnly(empty.c_str()));
    EXPECT_FALSE(file.OpenReadOnly(missing.c_str()));
    EXPECT_FALSE(file.OpenReadOnly(""));
    EXPECT_FALSE(file.OpenReadOnly(nullptr));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetData(), nullptr);
    EXPECT_EQ(file.GetLength(), 0u);
    EXPECT_TRUE(file.Close());

    // A read-write open of a missing file creates it empty, and an empty file cannot be mapped.
    EXPECT_FALSE(file.OpenReadWrite(missing.c_str()));
    EXPECT_TRUE(std::filesystem::exists(missing));
    EXPECT_EQ(std::filesystem::file_size(missing), 0u);
}

TEST(MappedFile, ReadWriteViewChangesTheFileInPlace) {
    TempDir dir;
    const std::string path = MakeFile(dir, "data", "hello");
    {
        CMappedFile file;
        ASSERT_TRUE(file.OpenReadWrite(path.c_str()));
        EXPECT_EQ(file.GetLength(), 5u);
        file.GetData()[0] = 'j';
        EXPECT_TRUE(file.Close());
        EXPECT_FALSE(file.IsOpen());
    }
    const std::vector<uint8_t> bytes = ReadWholeFile(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "jello");
}

TEST(MappedFile, ReadersMapBesideAWriterAndOnlyOneWriterMaps) {
    TempDir dir;
    const std::string path = MakeFile(dir, "table", "contents");
    CMappedFile file;
    ASSERT_TRUE(file.OpenReadOnly(path.c_str()));
    EXPECT_TRUE(OtherProcessCanMap(path, false));
    EXPECT_TRUE(OtherProcessCanMap(path, true));
    ASSERT_TRUE(file.OpenReadWrite(path.c_str()));  // closes the read-only mapping first
    EXPECT_TRUE(OtherProcessCanMap(path, false));
    EXPECT_FALSE(OtherProcessCanMap(path, true));
    file.Close();
    EXPECT_TRUE(OtherProcessCanMap(path, true));
}

TEST(RawFile, ReadsAndWritesExactCounts) {
    TempDir dir;
    FileHandle handle = FileOpen(MakeFile(dir, "five", "12345").c_str(), shareRead | shareWrite);
    ASSERT_TRUE(handle.IsValid());
    char buffer[8];
    EXPECT_FALSE(FileRead(handle, buffer, 8));
    EXPECT_EQ(FileSeekToBegin(handle), 0u);
    EXPECT_TRUE(FileRead(handle, buffer, 5));
    EXPECT_EQ(FileSeek(handle, -2, SeekMethod::fromCurrent), 3u);
    EXPECT_TRUE(FileWrite(handle, "ABCD", 4));
    EXPECT_EQ(FileGetSize(handle), 7u);
    EXPECT_EQ(FileSeek(handle, -8, SeekMethod::fromEnd), kFileSeekFailed);
    EXPECT_TRUE(FileClose(handle));
    EXPECT_FALSE(handle.IsValid());

    EXPECT_EQ(FileGetSize(handle), 0u);
    EXPECT_EQ(FileSeekToEnd(handle), kFileSeekFailed);
    EXPECT_FALSE(FileRead(handle, buffer, 1));
    EXPECT_FALSE(FileOpen(dir.File("missing").c_str(), shareRead | shareWrite).IsValid());
}

TEST(RawFile, SeekToEndGivesTheSize) {
    TempDir dir;
    FileHandle handle =
        FileOpen(MakeFile(dir, "17", std::string(17, 'x')).c_str(), shareRead | shareWrite);
    EXPECT_EQ(FileSeekToEnd(handle), 17u);
    FileClose(handle);
}
