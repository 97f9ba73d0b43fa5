import { Link } from 'react-router-dom';
import { EXAMPLES_PAGE_SIZE, type ExampleTab } from '@/api/resources/training';
import { useI18n } from '@/i18n/useI18n';
import { Pager } from '../Pager';
import { TABS } from './trainingLabels';
import { SAMPLE_SIZE } from './trainingRules';
import type { DatasetState } from './useDataset';

export function ExampleTabs({ data }: { data: DatasetState }) {
  const { t } = useI18n();
  const report = data.dataset?.report;
  if (!report) return null;
  const sampleSize = Math.min(SAMPLE_SIZE, report.examples);
  const sizeOf = (tab: ExampleTab) => (tab === 'sample' ? sampleSize : report.splits[tab]);
  return (
    <details className="ctx-fold ctx-examples">
      <summary>
        {t('Контрольная выборка')} · {sampleSize}
      </summary>
      <div className="ctx-tabs" role="group" aria-label={t('Части выборки')}>
        {TABS.map(({ tab, label }) => (
          <button
            key={tab}
            type="button"
            className={`btn ${data.tab === tab ? 'btn-primary' : 'btn-secondary'}`}
            aria-pressed={data.tab === tab}
            onClick={() => data.setTab(tab)}
          >
            {t(label)} · {sizeOf(tab)}
          </button>
        ))}
      </div>
      <ol className="ctx-example-list">
        {data.examples.map((example) => {
          const history = example.messages.find((m) => m.role === 'user')?.content ?? '';
          const reply = example.messages.at(-1)?.content ?? '';
          return (
            <li key={example.id} className="ctx-example">
              <strong>{example.provenance.title}</strong>
              <details>
                <summary>{t('Что было известно перед ответом')}</summary>
                <pre>{history}</pre>
              </details>
              <p className="ctx-label">{t('Мой фактический ответ')}</p>
              <pre>{reply}</pre>
              <div className="ctx-actions">
                {example.provenance.reply_id ? (
                  <Link to={`/mail/${encodeURIComponent(example.provenance.reply_id)}`}>
                    {t('Открыть исходный ответ')}
                  </Link>
                ) : null}
                <button
                  type="button"
                  className="btn btn-ghost"
                  disabled={data.busy}
                  onClick={() => void data.exclude(example)}
                >
                  {t('Исключить цепочку из обучения')}
                </button>
              </div>
            </li>
          );
        })}
      </ol>
      <Pager
        offset={data.offset}
        shown={data.examples.length}
        total={sizeOf(data.tab)}
        size={EXAMPLES_PAGE_SIZE}
        onOffset={data.setOffset}
      />
    </details>
  );
}
