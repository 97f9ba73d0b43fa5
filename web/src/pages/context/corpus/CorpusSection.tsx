import { CorpusCard } from './CorpusCard';
import { DocumentRows } from './DocumentRows';
import { DocumentView } from './DocumentView';
import { useCorpus } from './useCorpus';
import { useCorpusDocument } from './useCorpusDocument';
import './CorpusSection.css';

export function CorpusSection() {
  const corpus = useCorpus();
  const open = useCorpusDocument(corpus);
  return (
    <>
      <CorpusCard corpus={corpus} />
      <DocumentRows
        corpus={corpus}
        selectedId={open.selectedId}
        editing={open.editing}
        onOpen={open.open}
      />
      <DocumentView corpus={corpus} open={open} />
    </>
  );
}
