// Loading images: header decoding, trainer, pattern RAM, refused images.
#include <gtest/gtest.h>
#include "core/cartridge.h"
#include "core/state.h"
#include "tests/support/support.h"

using namespace ombrix;
using namespace ombrix::test;

TEST(Cartridge, LoadsNumberedImage) {
    ImageSpec spec;
    ASSERT_EQ(LoadImage(MakeNumberedImage(spec)), 0);
    EXPECT_EQ(MapperNo, 0);
}
