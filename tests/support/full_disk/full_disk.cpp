/*
 * Gives tests a small, private tmpfs on which a disk-full condition can be produced. The
 * constructor leaves the thread's shared mount namespace, marks all mounts private, then mounts a
 * size-limited tmpfs on the folder. It stops at the first failing step and stores the reason in
 * unavailable_. fill then writes until the file system is full and frees a chosen amount.
 */
#include "full_disk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace testsupport {

namespace {

std::string osError(const std::string& what) { return what + ": " + std::strerror(errno); }

} // namespace

SmallFilesystem::SmallFilesystem(std::string folder, std::size_t bytes) : folder_(std::move(folder))
{
    if (::unshare(CLONE_NEWNS) != 0) {
        unavailable_ = osError("no mount namespace of our own");
        return;
    }
    // Mounts made here must not reach the namespace we came from.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        unavailable_ = osError("cannot make the mounts private");
        return;
    }
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        unavailable_ = osError("cannot mount a tmpfs on " + folder_);
        return;
    }
    mounted_ = true;
}

SmallFilesystem::~SmallFilesystem()
{
    if (mounted_)
        ::umount2(folder_.c_str(), MNT_DETACH);
}

void SmallFilesystem::fill(std::size_t leftFree) const
{
    const std::string filler = folder_ + "/filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        throw std::runtime_error(osError("cannot create " + filler));
    const std::vector<char> block(4096, 'x');
    // Keeps appending 4096-byte blocks until a write fails or writes nothing, which on a full
    // tmpfs happens at ENOSPC. EINTR is retried.
    for (;;) {
        const ssize_t written = ::write(fd, block.data(), block.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
    }
    const off_t size = ::lseek(fd, 0, SEEK_END);
    // Frees room by shrinking the filler. At 1,048,576 bytes written with leftFree 8192, it
    // truncates to 1,040,384. A leftFree larger than the file empties it, and 0 leaves the disk
    // full.
    if (leftFree > 0 && ::ftruncate(fd, size > off_t(leftFree) ? size - off_t(leftFree) : 0) != 0) {
        ::close(fd);
        throw std::runtime_error(osError("cannot free room in " + filler));
    }
    ::close(fd);
}

} // namespace testsupport
