#pragma once
#include <sys/resource.h>

#include <cstddef>

namespace test_support {

// How many file descriptors this process has open now.
std::ptrdiff_t open_descriptor_count();

// While it lives, no descriptor can be opened: the limit is set to the lowest free one.
class NoFreeDescriptors {
public:
    NoFreeDescriptors();
    NoFreeDescriptors(const NoFreeDescriptors&) = delete;
    NoFreeDescriptors& operator=(const NoFreeDescriptors&) = delete;
    ~NoFreeDescriptors();

private:
    rlimit m_saved{};
};

}  // namespace test_support
