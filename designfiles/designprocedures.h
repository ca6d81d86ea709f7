#pragma once

class Form1;

// The main window's procedures on design files: saving, loading and deleting
// the design named in the Files window. They tie the windows to the file
// steps (DesignLoad, designsave), which know nothing of windows.
namespace designprocedures {

void save(Form1 &form);
void load(Form1 &form);
void remove(Form1 &form);
// Stops a load that is yielding to the event loop, leaving the store consistent.
void stopLoad(Form1 &form);

} // namespace designprocedures
