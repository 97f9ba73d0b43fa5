import { useI18n } from '@/i18n/useI18n';
import type { ProofreadAnswer } from '../mailApi';

export function Proofread({ result, onApply }: { result: ProofreadAnswer; onApply: () => void }) {
  const { t } = useI18n();
  const issues = result.issues ?? [];
  if (result.parsed && issues.length === 0)
    return <div className="reply-proof is-clean">{t('Ошибок не найдено — можно отправлять')}</div>;
  return (
    <div className="reply-proof">
      <div className="reply-proof-title">
        {t('Проверка: найдено')} {issues.length}
      </div>
      <ul>
        {issues.map((issue, index) => (
          <li key={index}>
            <span className="reply-proof-kind">{issue.kind}</span> <s>{issue.quote}</s> →{' '}
            <strong>{issue.fix}</strong>
            {issue.comment ? <span className="reply-proof-comment"> — {issue.comment}</span> : null}
          </li>
        ))}
      </ul>
      {result.corrected ? (
        <button type="button" className="btn btn-secondary" onClick={onApply}>
          {t('Применить исправления')}
        </button>
      ) : null}
    </div>
  );
}
