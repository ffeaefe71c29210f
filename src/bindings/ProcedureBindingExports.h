// Lists the procedure and flow bindings, the timeline bindings and the step clip for scripts,
// each with its hot-patch slots. Called once at start-up; calling again does nothing.
#pragma once

namespace qel {

void ListProcedureBindingClasses();

} // namespace qel
