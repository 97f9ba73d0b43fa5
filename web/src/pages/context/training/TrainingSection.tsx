import { AdapterCard } from './AdapterCard';
import { DatasetCard } from './DatasetCard';
import { useDataset } from './useDataset';
import './TrainingSection.css';

export function TrainingSection() {
  const data = useDataset();
  return (
    <>
      <DatasetCard data={data} />
      <AdapterCard dataset={data.dataset} />
    </>
  );
}
