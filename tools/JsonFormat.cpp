// JsonFormat: a value goes on one line when it fits in what is left of the width; otherwise
// an object puts one key per line and a list packs its short items greedily, several to a
// line, or puts each long item on its own line.

#include "tools/JsonFormat.h"

#include <cmath>
#include <cstdio>

#include "engine/platform/JsonText.h"

namespace stackrunner::tools {

namespace {

using Json = nlohmann::ordered_json;

std::string Number(const Json& v) {
  if (v.is_number_integer()) return engine::DumpJson(v);
  const double d = v.get<double>();
  if (std::floor(d) == d && std::abs(d) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%.0f", d == 0.0 ? 0.0 : d);
    return buf;
  }
  char buf[40];
  std::snprintf(buf, sizeof(buf), "%.3f", d);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

std::string Inline(const Json& v) {
  if (v.is_object()) {
    if (v.empty()) return "{}";
    std::string s = "{";
    bool first = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (!first) s += ", ";
      first = false;
      s += engine::DumpJson(Json(it.key())) + ": " + Inline(it.value());
    }
    return s + "}";
  }
  if (v.is_array()) {
    if (v.empty()) return "[]";
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + Inline(v[i]);
    return s + "]";
  }
  if (v.is_number()) return Number(v);
  return engine::DumpJson(v);
}

void Write(const Json& v, int indent, int width, std::string& out) {
  const std::string flat = Inline(v);
  if (static_cast<int>(flat.size()) + indent <= width || (!v.is_object() && !v.is_array()) ||
      v.empty()) {
    out += flat;
    return;
  }
  const std::string pad(static_cast<size_t>(indent + 2), ' ');
  if (v.is_object()) {
    out += "{\n";
    size_t i = 0;
    for (auto it = v.begin(); it != v.end(); ++it, ++i) {
      out += pad + engine::DumpJson(Json(it.key())) + ": ";
      Write(it.value(), indent + 2, width, out);
      out += i + 1 < v.size() ? ",\n" : "\n";
    }
    out += std::string(static_cast<size_t>(indent), ' ') + "}";
    return;
  }
  // A list: pack items that fit on a line together.
  out += "[\n";
  std::string line;
  for (size_t i = 0; i < v.size(); ++i) {
    const std::string item = Inline(v[i]);
    const bool last = i + 1 == v.size();
    const bool small = static_cast<int>(item.size()) + indent + 3 <= width;
    if (small && !v[i].is_object()) {
      const std::string piece = item + (last ? "" : ",");
      if (!line.empty() && static_cast<int>(line.size() + 1 + piece.size()) + indent + 2 > width) {
        out += pad + line + "\n";
        line.clear();
      }
      line += (line.empty() ? "" : " ") + piece;
      continue;
    }
    if (!line.empty()) {
      out += pad + line + "\n";
      line.clear();
    }
    out += pad;
    Write(v[i], indent + 2, width, out);
    out += last ? "\n" : ",\n";
  }
  if (!line.empty()) out += pad + line + "\n";
  out += std::string(static_cast<size_t>(indent), ' ') + "]";
}

}  // namespace

std::string FormatJson(const Json& value, int width) {
  std::string out;
  Write(value, 0, width, out);
  out += "\n";
  return out;
}

}  // namespace stackrunner::tools
