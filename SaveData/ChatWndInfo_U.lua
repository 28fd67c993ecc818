CanDragWnd = 0

