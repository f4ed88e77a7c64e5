// LoadResourcePicture: resources by type and identifier through a temporary file that never
// outlives the call, and failures that keep the first error under the loader's own source.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>

#include "host/HostError.h"
#include "host/LibraryIdentity.h"
#include "theme/ResourcePictureLoader.h"

using corvane::host::HostError;
using corvane::host::Variant;
using corvane::theme::loadResourcePicture;

namespace {

// Points TMPDIR at a fresh folder for the test and lists what is left in it afterwards.
class ResourcePictureLoader : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = getenv("TMPDIR")) oldTmpdir_ = old;
        char folderTemplate[] = "/tmp/corvane-lrp-XXXXXX";
        ASSERT_NE(mkdtemp(folderTemplate), nullptr);
        folder_ = folderTemplate;
        setenv("TMPDIR", folder_.c_str(), 1);
    }
    void TearDown() override {
        if (oldTmpdir_) {
            setenv("TMPDIR", oldTmpdir_->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
        std::filesystem::remove_all(folder_);
    }

    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    HostError failureOf(const Variant& id, const Variant& format) {
        try {
            loadResourcePicture(id, format);
        } catch (const HostError& e) {
            return e;
        }
        ADD_FAILURE() << "the load did not fail";
        return HostError(0);
    }

    std::string folder_;
    std::optional<std::string> oldTmpdir_;
};

const std::string LoaderSource =
    corvane::host::LibraryIdentity::fileNameWithoutExtension() + ".LoadResourcePicture";

}  // namespace

TEST_F(ResourcePictureLoader, LoadsSlotPicturesAndLeavesNoFile) {
    const struct {
        Variant id, format;
        int width, height;
        bool transparent;
        const char* source;
    } cases[] = {
        {Variant(int16_t(140)), Variant("SILVER"), 3, 66, true, "SILVER:140"},
        {Variant(int16_t(101)), Variant("BLUE"), 11, 142, false, "BLUE:101"},
        // Types match ignoring case, identifiers may be text or a Long.
        {Variant("110"), Variant("black"), 49, 45, true, "BLACK:110"},
        {Variant(int32_t(127)), Variant("Blue"), 10, 24, false, "BLUE:127"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        auto p = loadResourcePicture(c.id, c.format);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->width(), c.width);
        EXPECT_EQ(p->height(), c.height);
        EXPECT_EQ(p->hasTransparency(), c.transparent);
        EXPECT_EQ(p->source(), c.source);
        EXPECT_TRUE(leftovers().empty());
    }
}

TEST_F(ResourcePictureLoader, MissingResourceFailsUnderTheLoadersSourceBeforeAnyFile) {
    const struct {
        const char* name;
        Variant id, format;
    } cases[] = {
        {"type the library does not hold", Variant(int16_t(101)), Variant("GREEN")},
        {"slot beyond the themes", Variant(int16_t(141)), Variant("BLUE")},
        {"numeric type", Variant(int16_t(101)), Variant(int16_t(3))},
        {"empty type", Variant(int16_t(101)), Variant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HostError e = failureOf(c.id, c.format);
        EXPECT_EQ(e.number(), corvane::host::err::ResourceNotFound);
        EXPECT_NE(e.description().find("not found"), std::string::npos) << e.description();
        EXPECT_EQ(e.source(), LoaderSource);
        EXPECT_TRUE(leftovers().empty());
    }
}

// The type library description is a resource but no picture: the load fails after the file was
// made, and the file is gone while the decoder's error survives the deletion.
TEST_F(ResourcePictureLoader, UndecodableResourceKeepsTheDecodersErrorAndDeletesTheFile) {
    const HostError e = failureOf(Variant("Corvane"), Variant("idl"));
    EXPECT_EQ(e.number(), corvane::host::err::InvalidPicture);
    EXPECT_NE(e.description().find("not GIF, PNG or BMP"), std::string::npos) << e.description();
#ifdef _WIN32
    EXPECT_NE(e.description().find("\\LRP"), std::string::npos) << e.description();
#else
    EXPECT_NE(e.description().find("/LRP"), std::string::npos) << e.description();
#endif
    EXPECT_EQ(e.source(), LoaderSource);
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(ResourcePictureLoader, NoTemporaryFolderFailsWithTheFileError) {
    setenv("TMPDIR", (folder_ + "/absent").c_str(), 1);
    const HostError e = failureOf(Variant(int16_t(101)), Variant("BLUE"));
    EXPECT_EQ(e.number(), corvane::host::err::FileAccess);
    EXPECT_EQ(e.source(), LoaderSource);
    EXPECT_TRUE(leftovers().empty());
}

// ---- The batch of a theme load --------------------------------------------------------------

using corvane::theme::ResourcePictureBatch;

// The host's own call gives a picture object of its own each time, with the pixels of the one
// decoded the first time.
TEST_F(ResourcePictureLoader, EachCallGivesAPictureOfItsOwnWithTheSamePixels) {
    const auto first = loadResourcePicture(Variant(int16_t(127)), Variant("BLUE"));
    const auto second = loadResourcePicture(Variant(int16_t(127)), Variant("BLUE"));
    EXPECT_NE(first, second);
    EXPECT_EQ(first->pixels(), second->pixels());
    EXPECT_EQ(second->source(), "BLUE:127");
}

// The first load goes through a temporary file; once one did, the later loads of the batch take
// their pictures without one, shared between batches, each labelled as the loader labels it.
TEST_F(ResourcePictureLoader, ABatchMakesOneFileAndSharesItsPictures) {
    ResourcePictureBatch batch;
    const auto first = batch.load(Variant(int16_t(101)), Variant("BLUE"));
    EXPECT_EQ(first->source(), "BLUE:101");
    setenv("TMPDIR", (folder_ + "/gone").c_str(), 1);
    const auto later = batch.load(Variant(int16_t(140)), Variant("silver"));
    EXPECT_EQ(later->source(), "SILVER:140");
    EXPECT_EQ(later->width(), 3);
    EXPECT_TRUE(later->hasTransparency());
    EXPECT_THROW(ResourcePictureBatch().load(Variant(int16_t(140)), Variant("SILVER")), HostError)
        << "a new batch meets the missing folder with its first load";
    setenv("TMPDIR", folder_.c_str(), 1);
    EXPECT_EQ(ResourcePictureBatch().load(Variant(int16_t(140)), Variant("SILVER")), later);
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(ResourcePictureLoader, ABatchWhoseFileFailsTriesAFileForEveryLoad) {
    setenv("TMPDIR", (folder_ + "/absent").c_str(), 1);
    ResourcePictureBatch batch;
    for (int16_t slot : {101, 102, 140}) {
        SCOPED_TRACE(slot);
        HostError e(0);
        try {
            batch.load(Variant(slot), Variant("BLUE"));
        } catch (const HostError& error) {
            e = error;
        }
        EXPECT_EQ(e.number(), corvane::host::err::FileAccess);
        EXPECT_EQ(e.source(), LoaderSource);
    }
}

// A missing resource makes no file, so it stands for nothing: the next load still makes one. A
// resource that does not decode fails with the file-naming error of the loader even after the
// batch made its file.
TEST_F(ResourcePictureLoader, ABatchFailsAsTheLoaderDoes) {
    ResourcePictureBatch batch;
    HostError missing(0);
    try {
        batch.load(Variant(int16_t(101)), Variant("GREEN"));
    } catch (const HostError& e) {
        missing = e;
    }
    EXPECT_EQ(missing.number(), corvane::host::err::ResourceNotFound);
    EXPECT_EQ(missing.source(), LoaderSource);

    setenv("TMPDIR", (folder_ + "/absent").c_str(), 1);
    EXPECT_THROW(batch.load(Variant(int16_t(101)), Variant("BLUE")), HostError)
        << "no file was made yet, so this load meets the missing folder";
    setenv("TMPDIR", folder_.c_str(), 1);
    ASSERT_NO_THROW(batch.load(Variant(int16_t(101)), Variant("BLUE")));

    HostError undecodable(0);
    try {
        batch.load(Variant("Corvane"), Variant("idl"));
    } catch (const HostError& e) {
        undecodable = e;
    }
    EXPECT_EQ(undecodable.number(), corvane::host::err::InvalidPicture);
    // The file is named after the loader in the temporary folder, whichever separator the
    // platform writes.
    const std::string& text = undecodable.description();
    const size_t at = text.find("LRP");
    ASSERT_NE(at, std::string::npos) << text;
    ASSERT_GT(at, 0u) << text;
    EXPECT_TRUE(text[at - 1] == '/' || text[at - 1] == '\\') << text;
    EXPECT_EQ(undecodable.source(), LoaderSource);
    EXPECT_TRUE(leftovers().empty());
}
