// The trace line of one field, as the driver writes it into the session log.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "sdk/transfer/cjx_field.h"
#include "sdk/transfer/cjx_trans.h"

// Covers the option that turns tracing on, the replacement of binary values and the two ways in
// which a value is cut.
TEST(FieldTrace, ShowsNameAndValueCutToTheLine) {
  auto ctx = std::make_unique<JXEnvContext>();
  // Zeroing clears both flag words, so the first call runs with tracing off and must still end the
  // uninitialised line with a zero.
  std::memset(ctx.get(), 0, sizeof *ctx);
  CJXField field;
  field.name = "Subject";
  field.externalName = "Title";
  char line[201];

  CJXTrans::FormatFieldTrace(ctx.get(), line, &field, "Rent");
  EXPECT_STREQ(line, "") << "no tracing without the option";

  ctx->optionFlags = kJxOptionRecordTrace;
  const std::string longValue(300, 'v');
  const struct {
    std::uint32_t moreFlags;
    char letter;
    std::string value;
    std::string line;
  } cases[] = {
      {0, 'A', "Rent", "[Subject:Title] [Rent]"},
      {0, 'Y', "\x01\x02", "[Subject:Title] [Binary]"},
      {kJxMoreCutTraceValues, 'A', "Rent", "[Subject:Title] [Re...]"},
      {kJxMoreCutTraceValues, 'A', "Re", "[Subject:Title] [Re]"},
      // 196 less the name, the external name and 8: 176 characters and the dots.
      {0, 'A', longValue, "[Subject:Title] [" + std::string(176, 'v') + "...]"},
  };
  // With the cut flag a value keeps two characters, and the dots appear only if something was
  // dropped: "Re" stays whole. The longest line has 17 + 176 + 4 = 197 characters, within the
  // limit of 199 checked here.
  for (const auto& c : cases) {
    ctx->moreFlags = c.moreFlags;
    field.type[0] = c.letter;
    CJXTrans::FormatFieldTrace(ctx.get(), line, &field, c.value.c_str());
    EXPECT_EQ(std::string(line), c.line) << c.value.substr(0, 8);
    EXPECT_LT(std::strlen(line), 200u);
  }
}
