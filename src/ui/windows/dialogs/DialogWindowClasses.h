#pragma once
/// Binds the small frame dialogs (chat room and the others of the folder) to their class names.
void RegisterDialogWindowClasses();
