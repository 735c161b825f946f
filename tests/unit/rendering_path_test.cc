// The choice of WebKit's rendering path from what the system reports.
#include "platform/webbrowser/RenderingPath.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The fields of report are filled by position, so a new or moved member of web::GraphicsReport
// changes what the rows below mean.
struct Case {
    const char* name;
    web::GraphicsReport report;
    web::RenderingPath expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name for a
// failing case, not the bytes of the struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class RenderingPathChoice : public ::testing::TestWithParam<Case> {};

TEST_P(RenderingPathChoice, TakesTheFastPathThatWorksHere)
{
    EXPECT_EQ(web::choose_rendering_path(GetParam().report).path, GetParam().expected);
}

using web::RenderingPath;
// The baseline that detection accepts as hardware. The detection rows below differ from it or its
// driverless twin in one value, so a failure points at that value.
const web::GraphicsReport Gpu{"", true, false, true, "iris"};

// A known request beats detection both ways: "hardware" wins even with the three flags against it.
// An unknown one such as "fast" counts as no request, hence its two rows, one per detected
// outcome.
INSTANTIATE_TEST_SUITE_P(
    Reports, RenderingPathChoice,
    ::testing::Values(
        Case{"gpu", Gpu, RenderingPath::Hardware},
        Case{"gpu_stack_that_names_no_driver", {"", true, false, true, ""}, RenderingPath::Hardware},
        Case{"no_render_node", {"", false, false, true, ""}, RenderingPath::Software},
        Case{"remote_display", {"", true, true, true, ""}, RenderingPath::Software},
        Case{"virtual_x_server", {"", true, false, false, ""}, RenderingPath::Software},
        Case{"llvmpipe", {"", true, false, true, "llvmpipe"}, RenderingPath::Software},
        Case{"kms_swrast", {"", true, false, true, "kms_swrast"}, RenderingPath::Software},
        Case{"software_asked_on_a_gpu", {"software", true, false, true, "iris"}, RenderingPath::Software},
        Case{"hardware_asked_without_a_gpu", {"hardware", false, true, false, ""}, RenderingPath::Hardware},
        Case{"unknown_request_is_detection", {"fast", true, false, true, "iris"}, RenderingPath::Hardware},
        Case{"unknown_request_without_a_gpu", {"fast", false, false, false, ""}, RenderingPath::Software}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
