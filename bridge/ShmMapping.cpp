/*
 * Opens a named POSIX shared memory object, gives it its size where needed and maps it for reading
 * and writing by several processes. Open drops whatever was held, then takes the descriptor, the
 * size and the mapping in that order; the members are set only after the last step, so every early
 * return leaves nothing held. A step that fails once the descriptor is had closes it, and a failed
 * sizing or mapping also removes a name this call made. Close gives back mapping and descriptor
 * but leaves the name to Unlink.
 */
#include "bridge/ShmMapping.h"

#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

const char* ShmCreateErrorText(int err) {
    switch (err) {
        case EACCES:
        case EPERM:
            return "Access denied. Check file mapping permissions.";
        case ENOMEM:
        case ENOSPC:
        case EFBIG:
        case EMFILE:
        case ENFILE:
            return "Not enough memory to create the file mapping.";
        case EINVAL:
        case ENAMETOOLONG:
            return "Invalid parameter passed to CreateFileMappingW.";
        case EEXIST:
            return "File mapping object already exists.";
        default:
            return "Unknown error occurred.";
    }
}

const char* ShmMapErrorText(int err) {
    switch (err) {
        case EACCES:
        case EPERM:
            return "Access denied. Check file mapping permissions.";
        case EBADF:
            return "Invalid file mapping handle.";
        case ENOMEM:
        case EOVERFLOW:
            return "Not enough memory to map the file.";
        default:
            return "Unknown error occurred.";
    }
}

namespace {

void TellShm(const char* text) {
    std::cerr << text << std::endl;
}

// The object of that name, made by this call or found; -1 with errno set.
int OpenShmFd(const std::string& name, bool openOnly, bool& created) {
    // Only this user's processes share the bridge.
    constexpr mode_t kMode = S_IRUSR | S_IWUSR;
    // Without O_CREAT a missing name fails with ENOENT, the one cause Open keeps quiet about under
    // kOpenOnly.
    if (openOnly) {
        created = false;
        return shm_open(name.c_str(), O_RDWR | O_CLOEXEC, kMode);
    }
    for (int tries = 0; tries < 8; ++tries) {
        // O_EXCL refuses a name already taken, so success here proves that this call made the
        // object; Open relies on that before it removes a name.
        int fd = shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kMode);
        if (fd >= 0) {
            created = true;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
        fd = shm_open(name.c_str(), O_RDWR | O_CLOEXEC, kMode);
        if (fd >= 0) {
            created = false;
            return fd;
        }
        // Removed between the two calls: make it again.
        if (errno != ENOENT)
            return -1;
    }
    // Eight rounds bound the race with a process that keeps making and removing the name.
    errno = EEXIST;
    return -1;
}

}  // namespace

bool ShmMapping::Open(const std::string& name, uint64_t size, unsigned flags) {
    Close();
    if (size == 0 || size > uint64_t(SIZE_MAX / 2) || name.size() < 2 || name[0] != '/') {
        TellShm(ShmCreateErrorText(EINVAL));
        return false;
    }
    bool created = false;
    const int fd = OpenShmFd(name, (flags & kOpenOnly) != 0, created);
    if (fd < 0) {
        if (!(flags & kOpenOnly) || errno != ENOENT)
            TellShm(ShmCreateErrorText(errno));
        return false;
    }
    struct stat st {};
    // The -1 skips the short-object test and falls into the failure branch below with the errno of
    // fstat.
    if (fstat(fd, &st) != 0)
        st.st_size = -1;
    if (!created && (flags & kRefuseShort) && st.st_size > 0 && uint64_t(st.st_size) < size) {
        close(fd);
        std::cerr << "❌ Shared memory " << name << " has " << st.st_size << " bytes, not " << size << "."
                  << std::endl;
        return false;
    }
    // Only ever grown, so a longer object keeps what it holds.
    if (st.st_size < 0 || (uint64_t(st.st_size) < size && ftruncate(fd, off_t(size)) != 0)) {
        // Kept first, since close and shm_unlink may set errno anew.
        const int err = errno;
        close(fd);
        if (created)
            shm_unlink(name.c_str());
        TellShm(ShmCreateErrorText(err));
        return false;
    }
    void* view = mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (view == MAP_FAILED) {
        const int err = errno;
        close(fd);
        if (created)
            shm_unlink(name.c_str());
        TellShm(ShmMapErrorText(err));
        return false;
    }
    m_fd = fd;
    m_view = static_cast<uint8_t*>(view);
    m_size = size;
    m_created = created;
    return true;
}

void ShmMapping::Close() {
    // munmap needs the mapped length, so m_size is reset only afterwards.
    if (m_view)
        munmap(m_view, size_t(m_size));
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    m_view = nullptr;
    m_size = 0;
    m_created = false;
}

bool ShmMapping::Unlink(const std::string& name) {
    return shm_unlink(name.c_str()) == 0;
}
