// Model conversion dialog: VamroI model files matching a pattern become VamroII models in a
// library directory.
#ifndef VAMRO_SHELL_MODEL_DIALOG_H_
#define VAMRO_SHELL_MODEL_DIALOG_H_

namespace vamro {

// Main menu choice "2". Returns when every match is converted; may stop the program itself.
void ConvertModels();

}  // namespace vamro

#endif  // VAMRO_SHELL_MODEL_DIALOG_H_
