/*
 * Counts the process's descriptors through /proc and blocks new ones for a scope by lowering the
 * soft limit.
 */
#include "tests/support/Descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>

namespace test_support {

std::ptrdiff_t open_descriptor_count()
{
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
}

NoFreeDescriptors::NoFreeDescriptors()
{
    getrlimit(RLIMIT_NOFILE, &m_saved);
    // open returns the lowest free number: if that is 5, a limit of 5 leaves only 0 to 4.
    const int lowest_free = open("/dev/null", O_RDONLY | O_CLOEXEC);
    close(lowest_free);
    rlimit limited = m_saved;
    limited.rlim_cur = static_cast<rlim_t>(lowest_free);
    setrlimit(RLIMIT_NOFILE, &limited);
}

NoFreeDescriptors::~NoFreeDescriptors() { setrlimit(RLIMIT_NOFILE, &m_saved); }

}  // namespace test_support
