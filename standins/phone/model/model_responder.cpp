// The served phone's responder: the data model when the phone's settings name its store,
//   {"store": "phone-data.json", "memorySize": 65536, "recordLimit": 1000, ...}
// else the trivial responder of the link end, which answers every request with success.
#include <nlohmann/json.hpp>

#include "apdu_responder.h"
#include "phone_apdu.h"
#include "trivial_responder.h"

namespace phone {
namespace {

class ModelResponder final : public ApduResponder {
 public:
  explicit ModelResponder(const std::filesystem::path& store) : model_(store), apdu_(model_) {}
  PhoneModel& model() { return model_; }
  std::vector<Apdu> respond(std::span<const std::uint8_t> request) override { return apdu_.respond(request); }

 private:
  PhoneModel model_;
  PhoneApdu apdu_;
};

}  // namespace

std::unique_ptr<ApduResponder> makePhoneResponder(std::string_view settingsJson) {
  const auto settings = nlohmann::json::parse(settingsJson, nullptr, false);
  if (!settings.is_object() || !settings.contains("store") || !settings["store"].is_string())
    return std::make_unique<TrivialResponder>();
  auto responder = std::make_unique<ModelResponder>(settings["store"].get<std::string>());
  if (settings.contains("memorySize") && settings["memorySize"].is_number_unsigned())
    responder->model().setMemorySize(settings["memorySize"].get<std::uint32_t>());
  if (settings.contains("recordLimit") && settings["recordLimit"].is_number_unsigned())
    responder->model().setRecordLimit(settings["recordLimit"].get<std::uint32_t>());
  return responder;
}

}  // namespace phone
