import { useCallback, useEffect, useRef, useState, type ChangeEvent } from 'react';
import { fetchExemplarStats, importExemplars, type ExemplarStats } from '@/api/resources/context';
import { Icon } from '@/frame/components/Icon';
import { useConfirm } from '@/frame/components/useConfirm';
import { pluralNoun } from '@/frame/format/plural';
import { useI18n } from '@/i18n/useI18n';
import { errorMessage } from '@/lib/errorMessage';
import { NoticeAlerts } from '../NoticeAlerts';
import { useNotices } from '../useNotices';
import { fileProblem, importReport, looksBinary, parseJsonl } from './jsonlImport';
import { typeBadges } from './sampleTypes';

export function SampleLetters() {
  const { t } = useI18n();
  const confirm = useConfirm();
  const notices = useNotices();
  const [stats, setStats] = useState<ExemplarStats | null>(null);
  const [importing, setImporting] = useState(false);
  const chooser = useRef<HTMLInputElement>(null);
  const live = useRef(true);

  const loadStats = useCallback(() => {
    fetchExemplarStats()
      .then((loaded) => live.current && setStats(loaded))
      .catch(() => {});
  }, []);

  useEffect(() => {
    live.current = true;
    loadStats();
    return () => {
      live.current = false;
    };
  }, [loadStats]);

  const importFile = async (file: File) => {
    notices.clear();
    const problem = fileProblem(file.size);
    if (problem) throw new Error(problem);
    const text = await file.text();
    const { rows, broken } = looksBinary(text) ? { rows: [], broken: [] } : parseJsonl(text);
    if (rows.length === 0) throw new Error(t('В файле не нашлось ни одной JSON-строки'));
    let replace = false;
    const total = stats?.total ?? 0;
    if (total > 0) {
      const answer = await confirm({
        title: 'В корпусе уже есть письма',
        text: `${t('Сейчас в нём')} ${total}${t('. Заменить их загружаемыми или добавить к ним?')}`,
        confirmLabel: 'Заменить',
        altLabel: 'Добавить',
      });
      if (answer === 'no') return;
      replace = answer === 'yes';
    }
    setImporting(true);
    try {
      const result = await importExemplars(rows, replace);
      if (live.current) notices.succeed(importReport(result, broken.length));
    } finally {
      if (live.current) setImporting(false);
      loadStats();
    }
  };

  const onChosen = (event: ChangeEvent<HTMLInputElement>) => {
    const input = event.target;
    const file = input.files?.[0];
    // Reset at once so that choosing the same file again fires another change.
    input.value = '';
    if (!file) return;
    importFile(file).catch(
      (failure: unknown) => live.current && notices.fail(errorMessage(failure)),
    );
  };

  return (
    <details className="ctx-card ctx-fold">
      <summary>
        <strong>{t('Образцы писем')}</strong>
        <span className="ctx-note">
          {' '}
          — {t('Дополнительно: готовые шаблоны и удачные формулировки')}
        </span>
      </summary>
      <p className="ctx-note">
        {t(
          'Если у вас уже есть файл образцов, нажмите «Загрузить JSONL». Эти примеры помогают подбирать формулировки для похожих ситуаций.',
        )}
      </p>
      {stats?.total ? (
        <div className="ctx-badges">
          <span>
            {t('В корпусе ')}
            {stats.total} {pluralNoun(stats.total, 'образец', 'образца', 'образцов')}
          </span>
          {typeBadges(stats.by_type).map((badge) => (
            <span key={badge} className="badge">
              {badge}
            </span>
          ))}
        </div>
      ) : (
        <p className="ctx-empty">{t('Корпус пуст.')}</p>
      )}
      <div className="ctx-actions">
        <button
          type="button"
          className="btn btn-secondary"
          disabled={importing}
          onClick={() => chooser.current?.click()}
        >
          {importing ? (
            <>
              <Icon name="loader" className="spin" /> {t('Считаю эмбеддинги…')}
            </>
          ) : (
            t('Загрузить JSONL')
          )}
        </button>
        <input
          ref={chooser}
          type="file"
          accept=".jsonl,.json,.txt"
          className="visually-hidden"
          aria-label={t('Загрузить JSONL')}
          tabIndex={-1}
          onChange={onChosen}
        />
      </div>
      <NoticeAlerts notices={notices} />
    </details>
  );
}
