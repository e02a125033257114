// The rules for a line's "ExeName": its value (NameFlawsOf), the deciding
// line of the same name in the list model, by which the check never reads a
// later one, and the lines before it with a name that differs only in
// letter case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "TavixVersions.h"
#include "linting/line_report.h"
#include "list_model/id_table.h"

namespace tavixlist {

class ListModel;
struct ListLine;

class NameRules {
public:
    // The names of the lines of `list`, which must outlive the rules; with
    // `every_line`, room for all of them at once.
    explicit NameRules(const ListModel &list, bool every_line = true);

    // Line `number`, whose entry is `entry`, names `name`. Lines must come
    // in order: a line is compared with the lines before it.
    void Check(size_t number, std::string_view name, const BlacklistEntry &entry, LineReport &report);

    // A hint, a few lines ahead of Check, for the slot of the table that the
    // line's name will be looked up in; it changes nothing.
    void Prefetch(const ListLine &line) const;

private:
    const ListModel &list_;
    // The first name (its place in the model) for each "ExeName" value in
    // lower case, by the hash of that: a table of places, not of copies.
    IdTable folded_names_;
};

}  // namespace tavixlist
