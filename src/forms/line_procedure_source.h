#pragma once
// The data controls' reading of a generated line procedure as a record source.
namespace morvantis::forms {

// Lets every data control take "addX2 'dh'" as its record source.
void install_line_procedure_source();

}  // namespace morvantis::forms
