// make_tables MODEL.json [MODEL.json ...] OUTPUT: writes a table database from readable
// descriptions, one application's (or more) in each, taken in order into one database.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tables_json.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_tables MODEL.json [MODEL.json ...] OUTPUT\n");
    return 2;
  }
  tess::standins::TablesModel model;
  for (int i = 1; i < argc - 1; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto part = tess::standins::tablesFromJson(text, &error);
    if (!part) {
      std::fprintf(stderr, "%s: %s\n", argv[i], error.c_str());
      return 1;
    }
    tess::standins::mergeTables(model, *part);
  }
  const auto bytes = tess::standins::buildTables(model);
  std::ofstream out(argv[argc - 1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return out ? 0 : 1;
}
