#pragma once
// Makes documents with their window and view (a CVelmoraDoc shown by a
// CVelmoraView in a CChildFrame of the main window's MDI area), keeps the
// open documents and closes them. A document whose image cannot be made or
// read is discarded before it gets a window; a new one that fails is closed
// as the user would close it.

#include <memory>
#include <string>
#include <vector>

class CVelmoraDoc;

class DocumentTemplate {
public:
    DocumentTemplate();
    ~DocumentTemplate();
    DocumentTemplate(const DocumentTemplate&) = delete;
    DocumentTemplate& operator=(const DocumentTemplate&) = delete;

    // A new document from the main frame's new-image request; null when it failed.
    CVelmoraDoc* OpenNewDocument();
    // The document of the file at path: an open document of the same file is
    // activated; otherwise the file is read into a new one. Null when that failed.
    CVelmoraDoc* OpenDocumentFile(const std::string& path);

    // Asks of every document with unsaved edits, oldest first, whether to
    // discard them; false at the first that the user keeps. Closes nothing.
    bool CanCloseAllDocuments() const;
    // Closes every document as the user would, one after the other.
    void CloseAllDocuments();
    // Takes doc's window down and deletes doc.
    void DestroyDocument(CVelmoraDoc* doc);

    int GetDocumentCount() const { return static_cast<int>(m_documents.size()); }

private:
    CVelmoraDoc* FindOpenDocument(const std::string& path) const;
    CVelmoraDoc* ShowDocument(std::unique_ptr<CVelmoraDoc> doc);

    std::vector<std::unique_ptr<CVelmoraDoc>> m_documents;
};
