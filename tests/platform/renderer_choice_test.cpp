// The renderer choice: SDL's software renderer where the GPU renderer's OpenGL rasterises on the
// CPU, unless the player asked for a renderer.
#include "platform/renderer_choice.h"

#include <gtest/gtest.h>

namespace quorvane::platform {
namespace {

struct RendererCase {
  // Also becomes the test's name, so it must be unique and hold only letters, digits or
  // underscores, as GoogleTest requires.
  const char* name;
  const char* glRenderer;        // GL_RENDERER of the GPU renderer that started
  const char* quorvaneRenderer;  // QUORVANE_RENDERER, "" unset
  const char* sdlRenderDriver;   // SDL_RENDER_DRIVER, "" unset
  bool software;                 // drawn with SDL's software renderer
};

class RendererChoiceTest : public ::testing::TestWithParam<RendererCase> {};

TEST_P(RendererChoiceTest, ChoosesAsTheEnvironmentAndTheDriverSay) {
  const RendererCase& c = GetParam();
  // The choice takes two steps: the two variables are first reduced to one wish, which is then
  // weighed against the driver's string. With "gl" and llvmpipe the wish decides and the result is
  // false; with both variables empty the same string gives true.
  EXPECT_EQ(softwareRendererChosen(rendererWish(c.quorvaneRenderer, c.sdlRenderDriver), c.glRenderer), c.software);
}

// The first eight rows leave both variables unset, so the driver's string alone decides; an empty
// string, from a renderer that is not OpenGL, keeps the GPU renderer. The later rows add a wish:
// it overrides the string in both directions, and ours comes before SDL's when they disagree.
// "vulkan" counts as no wish, so llvmpipe still leads to the software renderer.
INSTANTIATE_TEST_SUITE_P(
    Cases, RendererChoiceTest,
    ::testing::Values(
        RendererCase{"Llvmpipe", "llvmpipe (LLVM 15.0.6, 256 bits)", "", "", true},
        RendererCase{"Softpipe", "softpipe", "", "", true},
        RendererCase{"MesaSwrast", "Software Rasterizer", "", "", true},
        RendererCase{"SwiftShader", "Google SwiftShader", "", "", true},
        RendererCase{"WindowsFallback", "GDI Generic", "", "", true},
        RendererCase{"AGpu", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "", "", false},
        RendererCase{"AnotherGpu", "NVIDIA GeForce RTX 3060/PCIe/SSE2", "", "", false},
        RendererCase{"NotOpenGl", "", "", "", false},
        RendererCase{"GlAskedKeepsLlvmpipe", "llvmpipe (LLVM 15.0.6, 256 bits)", "gl", "", false},
        RendererCase{"SoftwareAskedOnAGpu", "NVIDIA GeForce RTX 3060/PCIe/SSE2", "software", "", true},
        RendererCase{"SdlDriverNamedKeepsLlvmpipe", "llvmpipe (LLVM 15.0.6, 256 bits)", "", "opengl", false},
        RendererCase{"SdlSoftwareOnAGpu", "NVIDIA GeForce RTX 3060/PCIe/SSE2", "", "software", true},
        RendererCase{"SdlSoftwareInCapitals", "NVIDIA GeForce RTX 3060/PCIe/SSE2", "", "SOFTWARE", true},
        RendererCase{"OursWinsOverSdlsToGl", "llvmpipe (LLVM 15.0.6, 256 bits)", "gl", "software", false},
        RendererCase{"OursWinsOverSdlsToSoftware", "NVIDIA GeForce RTX 3060/PCIe/SSE2", "software", "opengl", true},
        RendererCase{"UnknownValueAsksNothing", "llvmpipe (LLVM 15.0.6, 256 bits)", "vulkan", "", true}),
    [](const auto& info) { return info.param.name; });

// The check is stricter than the choice: "vulkan" is refused here, while the table above shows
// that choosing simply passes over it. "GL " is not trimmed and folded into "gl".
TEST(RendererVariable, OnlyGlSoftwareOrUnsetAreValid) {
  EXPECT_TRUE(validRendererVariable(""));
  EXPECT_TRUE(validRendererVariable("gl"));
  EXPECT_TRUE(validRendererVariable("software"));
  EXPECT_FALSE(validRendererVariable("vulkan"));
  EXPECT_FALSE(validRendererVariable("GL "));
}

}  // namespace
}  // namespace quorvane::platform
