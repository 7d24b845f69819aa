/*
 * Turns the text of a headless script into a list of commands. The first word of a line picks the
 * kind from a table, and the kind decides which fields of the command are filled from the words
 * after it. Parsing is all or nothing: the first bad line drops the commands read before it, so a
 * caller gets a whole script or an error text.
 */
#include "app/HeadlessScript.h"

#include <locale>
#include <map>
#include <sstream>

#include "platform/core/DateTime.h"

namespace app {

namespace {

// The whole word has to be a number: "1.5" gives 1.5, while "1.5s" stops at the "s" and is
// refused.
bool ReadNumber(std::istringstream& words, double& value) {
  std::string word;
  if (!(words >> word))
    return false;
  // Plain decimal as from_chars reads it: no plus sign, no hexadecimal (which some C++ libraries'
  // streams take), the dot whatever the locale. Streams, since libc++ 13 has no from_chars for doubles.
  if (word.front() == '+' || word.find_first_of("xX") != std::string::npos)
    return false;
  std::istringstream number(word);
  number.imbue(std::locale::classic());
  number >> value;
  return !number.fail() && number.peek() == std::char_traits<char>::eof();
}

bool AtEnd(std::istringstream& words) {
  std::string extra;
  return !(words >> extra);
}

}  // namespace

std::optional<std::vector<ScriptCommand>> ParseScript(std::istream& in, std::string& error) {
  using Kind = ScriptCommand::Kind;
  static const std::map<std::string, Kind> kKinds = {
      {"wait", Kind::kWait},   {"frames", Kind::kFrames},   {"tap", Kind::kTap},
      {"down", Kind::kDown},   {"move", Kind::kMove},       {"up", Kind::kUp},
      {"click", Kind::kClick}, {"tapcell", Kind::kTapCell}, {"key", Kind::kKey},
      {"pad", Kind::kPad},     {"scene", Kind::kScene},     {"screenshot", Kind::kScreenshot},
      {"dump", Kind::kDump},   {"quit", Kind::kQuit},       {"background", Kind::kBackground},
      {"wheel", Kind::kWheel}, {"clock", Kind::kClock}};

  std::vector<ScriptCommand> commands;
  std::string text;
  int lineNumber = 0;
  while (std::getline(in, text)) {
    // Blank and comment lines count too, so the number in an error matches the line in the script.
    ++lineNumber;
    std::istringstream words(text);
    std::string name;
    if (!(words >> name) || name[0] == '#')
      continue;
    // Returning nullopt from here lets a caller store the message and leave ParseScript in one
    // statement.
    auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(lineNumber) + ": " + what;
      return std::nullopt;
    };
    const auto kind = kKinds.find(name);
    if (kind == kKinds.end())
      return fail("unknown command '" + name + "'");
    ScriptCommand command;
    command.kind = kind->second;
    command.line = lineNumber;
    switch (command.kind) {
      case Kind::kWait: {
        if (!ReadNumber(words, command.seconds) || command.seconds < 0)
          return fail("wait needs SECONDS >= 0");
        break;
      }
      case Kind::kFrames: {
        double n = 0;
        if (!ReadNumber(words, n) || n < 0 || n != static_cast<int>(n))
          return fail("frames needs a count N >= 0");
        command.frames = static_cast<int>(n);
        break;
      }
      case Kind::kTap:
      case Kind::kDown:
      case Kind::kMove:
      case Kind::kUp:
      case Kind::kTapCell: {
        double x = 0;
        double y = 0;
        if (!ReadNumber(words, x) || !ReadNumber(words, y))
          return fail(name + " needs two numbers");
        command.x = static_cast<float>(x);
        command.y = static_cast<float>(y);
        break;
      }
      case Kind::kWheel: {
        double notches = 0;
        if (!ReadNumber(words, notches))
          return fail("wheel needs a number of notches");
        // The notches share the y field with the pointer commands; x stays 0.
        command.y = static_cast<float>(notches);
        break;
      }
      case Kind::kClick:
      case Kind::kKey:
      case Kind::kPad:
      case Kind::kScene:
      case Kind::kScreenshot:
      case Kind::kDump: {
        if (!(words >> command.text))
          return fail(name + " needs an argument");
        break;
      }
      case Kind::kClock: {
        std::string date;
        std::string time;
        // The date and the time are two words to the stream, so they are joined again with one
        // space before the check.
        words >> date >> time;
        command.text = time.empty() ? date : date + " " + time;
        if (!platform::DateTime::Parse(command.text))
          return fail("clock needs a local time YYYY-MM-DD hh:mm:ss");
        break;
      }
      case Kind::kQuit:
      case Kind::kBackground:
        break;
    }
    // Checked for every kind, so "quit now" is refused, and so is a file name with a space, whose
    // second half is left over here.
    if (!AtEnd(words))
      return fail("unexpected text after '" + name + "'");
    commands.push_back(std::move(command));
  }
  // A script with no commands gives an empty list, which is not the same as the nullopt of an
  // error.
  return commands;
}

}  // namespace app
