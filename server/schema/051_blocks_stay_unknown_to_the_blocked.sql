-- Nobody learns that someone blocked them. A meetup's `blocked` flags say
-- whom the caller blocked; whether a block stands between two accounts is
-- asked only inside the service's own functions; and an invitation by
-- address answers the same whether it reached the account or a block hid it.

-- The row policies call these two with the querying role's rights, so they
-- move to a schema the API does not serve, where only they are executable.
alter function public.feed_row_visible(uuid, uuid) set schema private;
alter function public.meetup_message_visible(uuid, uuid) set schema private;
grant usage on schema private to authenticated;
revoke execute on function private.feed_row_visible(uuid, uuid), private.meetup_message_visible(uuid, uuid)
  from public, anon;
grant execute on function private.feed_row_visible(uuid, uuid), private.meetup_message_visible(uuid, uuid)
  to authenticated;
revoke execute on function public.blocked_between(uuid, uuid) from public, anon, authenticated;

create or replace function public.list_meetups() returns jsonb
language plpgsql stable security definer set search_path = '' as $$
declare
  me uuid := public.signed_in_user();
begin
  return coalesce((
    select jsonb_agg(jsonb_build_object(
             'id', m.id,
             'organizer_id', m.organizer_id,
             'organizer_name', public.display_name(m.organizer_id),
             'place', m.place,
             'starts_at', public.iso_ms(m.starts_at),
             'ends_at', public.iso_ms(m.ends_at),
             'note', m.note,
             'created_at', public.iso_ms(m.created_at),
             'is_mine', m.organizer_id = me,
             'my_status', (select i.status from public.meetup_invitees i where i.meetup_id = m.id and i.user_id = me),
             'invitees', coalesce((
                select jsonb_agg(jsonb_build_object(
                         'user_id', i.user_id, 'name', public.display_name(i.user_id), 'status', i.status,
                         'blocked', i.user_id <> me and public.has_blocked(me, i.user_id))
                       order by i.user_id)
                from public.meetup_invitees i where i.meetup_id = m.id), '[]'),
             'organizer_blocked', m.organizer_id <> me and public.has_blocked(me, m.organizer_id))
           order by m.starts_at, m.id)
    from public.meetups m
    where private.is_meetup_member(m.id, me)), '[]');
end
$$;

-- An address of an account answers "sent" without a name whether a request
-- went out or the account's block kept it back (the limit counts alike);
-- the other answers name people the inviter already knows.
create or replace function public.invite_friend_by_email(p_inviter uuid, p_email text) returns json
language plpgsql volatile security definer set search_path = '' as $$
declare
  invitee uuid;
  relation text;
  allowed integer := public.social_limit('open_friend_requests', 20);
  mailed_at timestamptz;
  contacted boolean;
  mail boolean;
begin
  select u.id into invitee from auth.users u where lower(btrim(u.email)) = p_email;
  if invitee is not null then
    perform public.lock_pair(p_inviter, invitee);
    relation := public.relation_to(p_inviter, invitee);
    if relation = 'none' then
      return (public.send_friend_request(p_inviter, invitee)::jsonb - 'name')::json;
    end if;
    if relation = 'hidden' then
      if public.open_request_count(p_inviter) >= allowed then
        return json_build_object('status', 'limit', 'limit', allowed);
      end if;
      return json_build_object('status', 'sent');
    end if;
    return json_build_object('status', relation, 'name', public.display_name(invitee));
  end if;
  if exists (select from public.email_blocks e where e.blocker_id = p_inviter and e.email = p_email) then
    return json_build_object('status', 'blocked');
  end if;
  if exists (select from public.friend_invitations i where i.inviter_id = p_inviter and i.email = p_email) then
    return json_build_object('status', 'already_invited_email');
  end if;
  if public.open_request_count(p_inviter) >= allowed then
    return json_build_object('status', 'limit', 'limit', allowed);
  end if;
  insert into public.friend_invitations (inviter_id, email) values (p_inviter, p_email);
  select m.last_sent_at into mailed_at from public.invitation_mails m where m.email = p_email for update;
  contacted := mailed_at is not null;
  mail := mailed_at is null
       or mailed_at < now() - make_interval(days => public.social_limit('invitation_mail_days', 7));
  if mail then
    insert into public.invitation_mails (email) values (p_email)
      on conflict (email) do update set last_sent_at = now();
  end if;
  return json_build_object('status', 'no_account', 'email_sent', mail, 'already_contacted', contacted,
                           'mail', mail, 'inviter_name', public.display_name(p_inviter));
end
$$;
