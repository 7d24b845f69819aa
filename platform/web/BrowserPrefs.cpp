#include "platform/web/BrowserPrefs.h"

#include <emscripten.h>

#include <charconv>
#include <cstdlib>
#include <memory>

#include <nlohmann/json.hpp>

namespace platform::web {

namespace {

// The items of the store are "fruitlink:" and the key; an integer is kept as "i" and its digits, a text
// as "s" and the text.
// clang-format off
EM_JS(int, StorageProbe, (char** why), {
  var say = function(text) {
    var length = lengthBytesUTF8(text) + 1;
    var buffer = _malloc(length);
    stringToUTF8(text, buffer, length);
    HEAP32[why >> 2] = buffer;
  };
  try {
    var storage = window.localStorage;
    if (!storage)
      throw new Error('no localStorage');
    storage.setItem('fruitlink-probe', '1');
    storage.removeItem('fruitlink-probe');
    return 1;
  } catch (error) {
    say(String(error && error.message || error));
    return 0;
  }
});

// 1 and the item in *out when it is there, 0 when not, -1 when the storage cannot be read.
EM_JS(int, StorageGet, (const char* key, char** out), {
  var value;
  try {
    value = localStorage.getItem('fruitlink:' + UTF8ToString(key));
  } catch (error) {
    return -1;
  }
  if (value === null)
    return 0;
  var length = lengthBytesUTF8(value) + 1;
  var buffer = _malloc(length);
  stringToUTF8(value, buffer, length);
  HEAP32[out >> 2] = buffer;
  return 1;
});

// 0, or the text of the refusal.
EM_JS(char*, StorageSet, (const char* key, const char* item), {
  try {
    localStorage.setItem('fruitlink:' + UTF8ToString(key), UTF8ToString(item));
    return 0;
  } catch (error) {
    var text = String(error && error.message || error) || 'refused';
    var length = lengthBytesUTF8(text) + 1;
    var buffer = _malloc(length);
    stringToUTF8(text, buffer, length);
    return buffer;
  }
});

// A JSON object of every item of the store by key, or 0 when the storage cannot be read.
EM_JS(char*, StorageAll, (), {
  var items = {};
  try {
    for (var i = 0; i < localStorage.length; ++i) {
      var name = localStorage.key(i);
      if (name !== null && name.indexOf('fruitlink:') === 0)
        items[name.substring(10)] = localStorage.getItem(name);
    }
  } catch (error) {
    return 0;
  }
  var text = JSON.stringify(items);
  var length = lengthBytesUTF8(text) + 1;
  var buffer = _malloc(length);
  stringToUTF8(text, buffer, length);
  return buffer;
});
// clang-format on

struct Freed {
  void operator()(char* text) const { std::free(text); }
};
using HeapText = std::unique_ptr<char, Freed>;

std::string Encode(const PrefsValue& value) {
  if (const auto* number = std::get_if<std::int32_t>(&value))
    return "i" + std::to_string(*number);
  return "s" + std::get<std::string>(value);
}

// An item that is neither reads as absent.
std::optional<PrefsValue> Decode(const std::string& item) {
  if (item.empty())
    return std::nullopt;
  if (item[0] == 's')
    return PrefsValue(item.substr(1));
  std::int32_t number = 0;
  const char* end = item.data() + item.size();
  if (item[0] == 'i' && std::from_chars(item.data() + 1, end, number).ptr == end && item.size() > 1)
    return PrefsValue(number);
  return std::nullopt;
}

}  // namespace

bool BrowserPrefs::Usable(std::string& why) {
  char* text = nullptr;
  const bool usable = StorageProbe(&text) == 1;
  const HeapText owned(text);
  if (!usable)
    why = text != nullptr ? text : "refused";
  return usable;
}

bool BrowserPrefs::Read(const std::string& key, std::optional<PrefsValue>& value) {
  char* item = nullptr;
  const int found = StorageGet(key.c_str(), &item);
  const HeapText owned(item);
  if (found < 0)
    return false;
  value = found == 1 ? Decode(item) : std::nullopt;
  return true;
}

std::string BrowserPrefs::Write(const std::string& key, const PrefsValue& value) {
  const HeapText refusal(StorageSet(key.c_str(), Encode(value).c_str()));
  return refusal ? std::string(refusal.get()) : std::string();
}

bool BrowserPrefs::ReadAll(std::map<std::string, PrefsValue>& values) {
  const HeapText text(StorageAll());
  if (!text)
    return false;
  const nlohmann::json items = nlohmann::json::parse(text.get(), nullptr, false);
  if (!items.is_object())
    return false;
  values.clear();
  for (const auto& [key, item] : items.items()) {
    if (!item.is_string())
      continue;
    if (std::optional<PrefsValue> value = Decode(item.get<std::string>()))
      values[key] = std::move(*value);
  }
  return true;
}

}  // namespace platform::web
