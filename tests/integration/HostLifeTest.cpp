// A host killed with SIGKILL under a run without a window: while its editor computes (the editor
// stops at the next tile, ends the run and removes the run's objects), and while it prepares a big
// photo's objects before the editor starts (the next run removes them).
#include <sys/mman.h>

#include <cstring>

#include "HostLifeFixture.h"
#include "PngFile.h"
#include "SamplePhoto.h"
#include "hostrows/HostRowLayout.h"
#include "ovbridge/RunRecord.h"

namespace {

using namespace ovtest;

constexpr int kBigWidth = 6000;
constexpr int kBigHeight = 4000;

// A read-only view of a shared-memory object, kept when the object's name is removed.
class ObjectView {
public:
    explicit ObjectView(const std::string& name)
    {
        const int fd = ::shm_open(("/" + name).c_str(), O_RDONLY, 0);
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size > 0) {
            size_ = std::size_t(st.st_size);
            void* at = ::mmap(nullptr, size_, PROT_READ, MAP_SHARED, fd, 0);
            bytes_ = at == MAP_FAILED ? nullptr : static_cast<const std::uint8_t*>(at);
        }
        if (fd >= 0)
            ::close(fd);
    }
    ~ObjectView()
    {
        if (bytes_)
            ::munmap(const_cast<std::uint8_t*>(bytes_), size_);
    }
    ObjectView(const ObjectView&) = delete;
    ObjectView& operator=(const ObjectView&) = delete;

    const std::uint8_t* bytes() const { return bytes_; }
    std::size_t size() const { return size_; }

private:
    const std::uint8_t* bytes_ = nullptr;
    std::size_t size_ = 0;
};

class HostLife : public HostLifeFixture {
protected:
    // The big photo, made once: the sample photograph at 6000 x 4000.
    static void SetUpTestSuite()
    {
        HostLifeFixture::SetUpTestSuite();
        photoFolder_ = new TempDir;
        photo_ = new ov::RgbImage(ov::resizedSamplePhoto(kBigWidth, kBigHeight));
        std::string error;
        written_ = ov::writePng(photoFolder_->str("big.png"), *photo_, error);
    }
    static void TearDownTestSuite()
    {
        delete photo_;
        delete photoFolder_;
    }
    void SetUp() override
    {
        HostLifeFixture::SetUp();
        ASSERT_TRUE(written_);
    }

    static std::string bigPhoto() { return photoFolder_->str("big.png"); }
    static std::string objectName(const char* segment, pid_t host) { return segment + runMark(host) + "1"; }
    // Row y of the big photo as the host's image object holds it.
    static bool rowIsTheSource(const ObjectView& rows, int y)
    {
        const std::size_t rowBytes = std::size_t(ov::rowBytesFor(kBigWidth, 3));
        return std::memcmp(rows.bytes() + y * rowBytes, photo_->pixels.data() + std::size_t(y) * kBigWidth * 3,
                           std::size_t(kBigWidth) * 3) == 0;
    }

    static inline TempDir* photoFolder_ = nullptr;
    static inline ov::RgbImage* photo_ = nullptr;
    static inline bool written_ = false;
};

// The host is killed once the editor's computation has written its first tile; the editor is held
// meanwhile, so that however fast it computes, it learns of the host's end only at its next tile.
// The last rows are never computed, the run ends, the objects go.
TEST_F(HostLife, AReplayStopsAtTheNextTileWhenItsHostIsKilled)
{
    const auto host = startHost(bigPhoto());
    const auto editor = editorOf(*host);
    ASSERT_TRUE(editor);
    // The host has copied its rows before it started the editor.
    const ObjectView rows(objectName(ov::kImageSegmentName, host->pid()));
    ASSERT_TRUE(rows.bytes());
    ASSERT_GE(rows.size(), ov::imageSegmentCount(ov::rowBytesFor(kBigWidth, 3), kBigHeight));
    ASSERT_TRUE(rowIsTheSource(rows, kBigHeight - 1));
    ASSERT_TRUE(waitFor([&] { return !rowIsTheSource(rows, 0); })) << "the computation wrote no tile";

    editor->signal(SIGSTOP);
    killHost(*host);
    editor->signal(SIGCONT);

    expectTheEditorEndsWithTheRun(*editor, host->pid());
    EXPECT_TRUE(rowIsTheSource(rows, kBigHeight - 1)) << "the computation went on to the end";
}

// The host is held once its image object is complete, before it starts the editor, and killed
// there: its objects stay until the next run, whose start removes them. A host caught after it has
// started its editor is not this case, and the test tries again.
TEST_F(HostLife, TheObjectsOfAHostKilledBeforeItsEditorGoWithTheNextRun)
{
    const std::uint64_t imageObjectSize =
        ov::imageSegmentCount(ov::rowBytesFor(kBigWidth, 3), kBigHeight) + ov::kGuardByteCount;
    pid_t killed = -1;
    for (int attempt = 0; attempt < 5 && killed < 0; ++attempt) {
        const auto host = startHost(bigPhoto());
        const std::string image =
            std::string(ov::kSharedMemoryFolder) + "/" + objectName(ov::kImageSegmentName, host->pid());
        ASSERT_TRUE(waitFor([&] {
            struct stat st {};
            return ::stat(image.c_str(), &st) == 0 && std::uint64_t(st.st_size) == imageObjectSize;
        })) << readFile(dir_.str("host-output.txt"));
        host->signal(SIGSTOP);
        const std::vector<pid_t> started = childrenOf(host->pid());
        if (!started.empty()) {
            killHost(*host);
            for (pid_t child : started)
                TestProcess adopted(child);  // killed and reaped at once
            continue;
        }
        EXPECT_GE(hostObjects(host->pid()).size(), 4u);
        killHost(*host);
        killed = host->pid();
    }
    ASSERT_GT(killed, 0) << "the host always started its editor before it could be held";

    const auto next = startHost(std::string(std::getenv("OV_SOURCE_DIR")) + "/samples/astronaut.png");
    ASSERT_TRUE(waitFor([&] { return next->ended(); }));
    EXPECT_EQ(next->exitStatus(), 0) << readFile(dir_.str("host-output.txt"));
    EXPECT_EQ(joined(hostObjects(killed)), "");
    EXPECT_EQ(joined(hostObjects(next->pid())), "");
}

}  // namespace
