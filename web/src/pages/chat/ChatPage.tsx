import { Conversation } from '@/frame/conversation/Conversation';
import { PageHeader } from '@/frame/components/PageHeader';
import { useI18n } from '@/i18n/useI18n';
import './ChatPage.css';

export default function ChatPage() {
  const { t } = useI18n();
  return (
    <div className="chat-page">
      <PageHeader title={t('Чат')} />
      <div className="chat-page-body">
        <Conversation
          mode="chat"
          placeholder="Спроси что-нибудь…"
          emptyTitle="Начни разговор"
          emptyText="Локальная модель отвечает прямо на этом компьютере — переписка никуда не отправляется."
        />
      </div>
    </div>
  );
}
