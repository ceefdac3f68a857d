#pragma once

#include "features/tutorial/owner_tutorial_action.h"
#include "features/tutorial/owner_tutorial_steps.h"
#include "material/navigation/completion.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace tutorial {

// The tour's state: which step is shown, which highlight of it is selected, and how the
// tour ends. Ending by "Skip", "Finish tour" or a call to action stores the completed flag
// first; leaving otherwise (Escape) stores nothing. The result (an action or nothing)
// reaches whoever opened the tour through its completion.
class OwnerTutorialFlowState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList steps READ steps CONSTANT)
    Q_PROPERTY(int stepCount READ stepCount CONSTANT)
    Q_PROPERTY(int currentStep READ currentStep NOTIFY currentStepChanged)
    Q_PROPERTY(int selectedHighlight READ selectedHighlight NOTIFY selectedHighlightChanged)
    Q_PROPERTY(qreal progress READ progress NOTIFY currentStepChanged)
    Q_PROPERTY(bool isLastStep READ isLastStep NOTIFY currentStepChanged)
    Q_PROPERTY(QString callToActionLabel READ callToActionLabel NOTIFY currentStepChanged)
    Q_PROPERTY(QString nextLabel READ nextLabel NOTIFY currentStepChanged)
    Q_PROPERTY(bool closed READ isClosed NOTIFY closedChanged)
public:
    explicit OwnerTutorialFlowState(QObject* parent = nullptr);
    ~OwnerTutorialFlowState() override;

    QVariantList steps() const { return stepViews_; }
    int stepCount() const { return int(steps_.size()); }
    int currentStep() const { return currentStep_; }
    int selectedHighlight() const { return selectedHighlight_; }
    qreal progress() const { return qreal(currentStep_ + 1) / qreal(steps_.size()); }
    bool isLastStep() const { return currentStep_ == stepCount() - 1; }
    QString callToActionLabel() const { return steps_.at(currentStep_).callToActionLabel; }
    QString nextLabel() const;
    bool isClosed() const { return closed_; }

    // Where the result goes; without one the tour only closes.
    void setCompletion(std::shared_ptr<material::Completion> completion) { completion_ = std::move(completion); }

    // The page view reports the page it settled on.
    Q_INVOKABLE void showPage(int index);
    Q_INVOKABLE void selectHighlight(int index);

    Q_INVOKABLE void skip();
    // "Next spotlight", or "Finish tour" on the last step.
    Q_INVOKABLE void next();
    Q_INVOKABLE void callToAction();
    // Leaves without marking the tour completed.
    Q_INVOKABLE void leave();

signals:
    void currentStepChanged();
    void selectedHighlightChanged();
    // The view animates to the page and then calls showPage.
    void animateToPage(int index);
    void closedChanged();

private:
    QCoro::Task<> _complete(std::optional<OwnerTutorialAction> action);
    void close(std::optional<OwnerTutorialAction> action);

    QList<OwnerTutorialStepData> steps_;
    QVariantList stepViews_;
    int currentStep_ = 0;
    int selectedHighlight_ = 0;
    bool completing_ = false;
    bool closed_ = false;
    std::shared_ptr<material::Completion> completion_;
};

} // namespace tutorial
