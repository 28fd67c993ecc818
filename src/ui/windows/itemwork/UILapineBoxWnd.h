#pragma once
/// The Lapine synthesis box (id 290): a box item turned into something new from portions of
/// inventory stacks. The box table of the scripts names the ingredients, portion sizes, the lowest
/// refine level and the portions needed; the right half lists the matching stacks, the left half
/// holds up to ten materials; make asks the server, and closing tells it the box is closed.
#include "ui/windows/itemwork/LapineParts.h"

#include <utility>
#include <vector>

/// A row of the ingredient list: a stack that matches an ingredient, grey while it cannot give a
/// portion.
class UIIngredientInfoWnd : public lapine::Row {
  public:
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
};

/// The ingredient table of the box and one row per matching inventory stack.
class UILapineBox_IngredientListWnd : public lapine::List {
  public:
    void OnDrop(int x, int y, const CDragInfo* info) override;
    /// Messages 23 (fill from the inventory) and 104 (take a portion; -1 when refused) besides
    /// the rows' selection and the layout.
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    /// A row for the stack, or one portion back to its row; false when the stack is no ingredient.
    bool AddStackRow(int index);
    /// A portion of the stack into the box; false when the box or the row refuses it.
    bool MoveRowToBox(int index, int count);
    /// Shows why a grey row gives nothing; true when it could give a portion.
    bool ShowRowProblem(int index);
    const CItemRecord* FindIngredient(int itemId) const;

    std::vector<CItemRecord> m_ingredients;

  private:
    /// Takes one portion from the row of the stack; -1 (with a notice) when it has too few items or
    /// too low a refine level.
    intptr_t TakePortion(int index);
};

class UILapineBoxWnd : public lapine::Box {
  public:
    enum : int { kWindowId = 290, kMake = 480, kMaxMaterials = 10 };
    static constexpr const char* kTable = "tblLapineDdukddakBox";

    ~UILapineBoxWnd() override;

    void OnDrop(int x, int y, const CDragInfo* info) override;
    void OnCreate(int cx, int cy) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    intptr_t SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override;

    void SetBoxItem(int boxItemId);
    /// An ingredient of the box table ("add_ingredient"); an item id listed already keeps its count.
    void AddIngredient(int itemId, int count);
    bool AddMaterial(int index, int count);
    /// The material whose slot holds the point; an empty record (index 0) for none.
    CItemRecord GetMaterialAt(int x, int y) const;
    std::pair<int, int> GetSlotPos(int i) const;
    /// Whether a portion of the stack could still go into a slot.
    bool CanTakeMaterial(int index) const;
    /// Takes a portion from the list's row and puts it into a slot; false when either refuses.
    bool TakeFromList(int index, int count);

    UILapineBox_IngredientListWnd* m_list = nullptr;
    std::vector<CItemRecord> m_materials;
    int32_t m_minRefine = 0;
    int32_t m_neededCount = 0;

  private:
    void RequestMake();
    void RemoveMaterial(int index);
    int MaterialCount() const { return static_cast<int>(m_materials.size()); }
};
