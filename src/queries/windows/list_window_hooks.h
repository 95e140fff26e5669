#pragma once
// The usual print and search of a list window: search opens the query
// window over the list's table, which re-queries the list; print checks the
// list's print right, if it names one, and fills its template with the rows
// shown under the title, and its footer text, if any.
#include "forms/list_window.h"

namespace morvantis::queries {

forms::ListHooks list_window_hooks();

void search_list(forms::ListWindow& window);
void print_list(forms::ListWindow& window);

}  // namespace morvantis::queries
