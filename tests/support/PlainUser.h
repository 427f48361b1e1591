#pragma once
// While an AsPlainUser lives, the thread that made it meets the file
// system's permissions as a user without privileges meets them, also when
// the test runs as root (as in CI): root's capabilities to pass over
// permissions (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER) are taken
// out of the thread's effective set and put back when it ends. A folder made
// read-only then refuses new files to the test as it refuses them to a user.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>

namespace brivex::test {

class AsPlainUser {
  public:
    AsPlainUser() {
        if (::geteuid() != 0) {
            m_ok = true;
            return;
        }
        __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
        if (::syscall(SYS_capget, &head, m_old) != 0)
            return;
        __user_cap_data_struct now[2];
        std::memcpy(now, m_old, sizeof now);
        const unsigned drop =
            (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
        now[0].effective &= ~drop;
        m_dropped = m_ok = ::syscall(SYS_capset, &head, now) == 0;
    }
    ~AsPlainUser() {
        if (!m_dropped)
            return;
        __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
        (void)::syscall(SYS_capset, &head, m_old);
    }
    AsPlainUser(const AsPlainUser &) = delete;
    AsPlainUser &operator=(const AsPlainUser &) = delete;

    // False when the privileges could not be set aside (the test is then
    // skipped: it would show nothing).
    bool ok() const { return m_ok; }

  private:
    __user_cap_data_struct m_old[2]{};
    bool m_ok = false;
    bool m_dropped = false;
};

} // namespace brivex::test
