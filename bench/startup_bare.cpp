// The start-up benchmark's baseline program: a bare Qt main window titled
// like the program's, with four OpenGL views in splitters (each clears its
// area), shown maximised.
#include <QApplication>
#include <QMainWindow>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QSplitter>

namespace {

class ClearView : public QOpenGLWidget, protected QOpenGLFunctions {
protected:
    void initializeGL() override { initializeOpenGLFunctions(); }
    void paintGL() override {
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Untitled - Quillon");
    auto* rows = new QSplitter(Qt::Vertical);
    for (int r = 0; r < 2; ++r) {
        auto* row = new QSplitter(Qt::Horizontal);
        for (int c = 0; c < 2; ++c) row->addWidget(new ClearView);
        rows->addWidget(row);
    }
    window.setCentralWidget(rows);
    window.showMaximized();
    return app.exec();
}
