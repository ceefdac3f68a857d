#pragma once

#include <cstddef>
#include <string>

namespace testsupport {

// A tmpfs of `bytes` mounted on `folder` in a mount namespace of the calling thread's own, so
// that nothing else on the machine sees it; threads the caller starts later share it. Needs
// root (as CI runs); unavailable() says why it could not be made. Unmounted when destroyed.
class SmallFilesystem {
public:
    SmallFilesystem(std::string folder, std::size_t bytes);
    ~SmallFilesystem();
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    const std::string& unavailable() const { return unavailable_; }
    // Fills the file system with a filler file until at most `leftFree` bytes are free.
    void fill(std::size_t leftFree) const;

private:
    std::string folder_;
    std::string unavailable_;
    bool mounted_ = false;
};

} // namespace testsupport
