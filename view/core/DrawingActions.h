// The drawing-tool actions a view runs on its current pane's drawn lines; nothing without a
// current pane.
#pragma once

class PaneObjects;

class DrawingActions {
public:
    explicit DrawingActions(const PaneObjects& view) : m_view(view) {}

    void Refresh() { Run(0, 0); }
    void Copy() { Run(1, 0); }
    void Delete() { Run(2, 0); }
    void DeleteAll() { Run(3, -1); }
    void ShowList() { Run(4, 1); }
    void End() { Run(5, 1); }

private:
    void Run(int action, int argument);

    const PaneObjects& m_view;
};
