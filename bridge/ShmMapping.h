#pragma once
// Named shared memory as the scene bridge uses it: an object created or
// opened by name and mapped whole for reading and writing. Failures are told
// on the error stream in the bridge's texts, chosen by the system's cause.

#include <cstdint>
#include <string>

// The texts of a failed creation or mapping, by errno.
const char* ShmCreateErrorText(int err);
const char* ShmMapErrorText(int err);

class ShmMapping {
public:
    ShmMapping() = default;
    ShmMapping(const ShmMapping&) = delete;
    ShmMapping& operator=(const ShmMapping&) = delete;
    ~ShmMapping() { Close(); }

    // How Open treats what it finds.
    enum Flags : unsigned {
        kCreateOrOpen = 0,
        // An existing object shorter than asked is refused, unless empty (a
        // creator that has not sized it yet); by default it is grown (zeros
        // added).
        kRefuseShort = 1,
        // Only an existing object is opened, none is made.
        kOpenOnly = 2,
    };

    // Creates the object of that name with size bytes (zeros), or opens the
    // existing one (a mapping past its end would fault on access, so a
    // shorter one is grown or refused), then maps size bytes. False, told,
    // with nothing held, when a step fails (kOpenOnly: silently when there is
    // no such object); Created() says whether this call made the object.
    bool Open(const std::string& name, uint64_t size, unsigned flags = kCreateOrOpen);
    // Unmaps and closes; the object itself stays for the other process.
    void Close();

    uint8_t* View() const { return m_view; }
    uint64_t Size() const { return m_size; }
    bool Created() const { return m_created; }

    // Removes the name (mappings already made stay valid); false when there
    // was none.
    static bool Unlink(const std::string& name);

private:
    int m_fd = -1;
    uint8_t* m_view = nullptr;
    uint64_t m_size = 0;
    bool m_created = false;
};
